# Front door: `make run` builds and starts the game, `make test` builds and
# runs every test, `make install` / `make uninstall` put zorka in place and
# take it away again (PREFIX and DESTDIR as usual). CMake does the real work
# in build/.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || sysctl -n hw.ncpu 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
# Under CI (CI=true, as CI services set it) warnings are errors.
ifneq ($(filter true 1 yes,$(CI)),)
override CMAKE_FLAGS += -DZORKA_WERROR=ON
endif
PREFIX ?= /usr/local

.PHONY: all build run test sanitize clean install uninstall fuzz bench lint format web serve-web python

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/zorka $(ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The Python module (import zorka) in $(BUILD)/python: PYTHONPATH=$(BUILD)/python.
python: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target zorka_python

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall:
	DESTDIR="$(DESTDIR)" cmake -DMANIFEST=$(BUILD)/install_manifest.txt -P cmake/uninstall.cmake

sanitize:
	$(MAKE) test BUILD=build-sanitize CMAKE_FLAGS="-DZORKA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS)"

# libFuzzer targets under clang with ASan+UBSan, each run for FUZZ_TIME seconds.
FUZZ_BUILD ?= build-fuzz
FUZZ_CXX ?= clang++-14
FUZZ_TIME ?= 20
fuzz:
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DZORKA_FUZZ=ON -DZORKA_TESTS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	bash tests/fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_TIME)

# Google Benchmark figures (Release build), then the wait-CPU, startup and
# memory measurements of the real binary.
BENCH_BUILD ?= build-bench
bench:
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DZORKA_BENCH=ON -DZORKA_TESTS=OFF
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	bash bench/run.sh $(BENCH_BUILD)

# The static checks CI runs first: the layer map, clang-format, clang-tidy.
lint:
	python3 tools/check_layers.py
	bash tools/check_format.sh
	bash tools/check_tidy.sh

format:
	bash tools/check_format.sh --fix

# The browser build with Emscripten: index.html, zorka.js and zorka.wasm in
# WEB_OUT, static files for any web server. Emscripten's optimiser finds its
# JavaScript modules through NODE_PATH (Debian keeps them in /usr/share/nodejs).
WEB_BUILD ?= build-emscripten
WEB_OUT ?= build-web
WEB_PORT ?= 8000
web: export NODE_PATH := $(if $(NODE_PATH),$(NODE_PATH):)/usr/share/nodejs
web:
	@command -v emcmake >/dev/null || { echo "make web needs Emscripten (apt-get install emscripten)" >&2; exit 2; }
	test -f $(WEB_BUILD)/CMakeCache.txt || emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DZORKA_WEB_OUT="$(abspath $(WEB_OUT))" $(CMAKE_FLAGS)
	cmake --build $(WEB_BUILD) -j $(JOBS)

# Serves the browser build on this machine only: http://localhost:$(WEB_PORT)/
serve-web: web
	@echo "zorka: open http://localhost:$(WEB_PORT)/ (CTRL+C stops the server)"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_OUT)

clean:
	rm -rf build build-sanitize build-noterm build-clang build-tidy build-fuzz build-bench build-emscripten build-web
