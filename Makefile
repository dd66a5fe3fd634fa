# Front door: `make run` builds and starts the game, `make test` builds and
# runs every test, `make check` the unit tests alone, `make install` /
# `make uninstall` put zorka in place and take it away again (PREFIX and
# DESTDIR as usual). CMake does the real work in build/, one build for the
# game and the tests alike. What a target needs is installed first by
# tools/deps from tools/deps.list (ZORKA_NO_INSTALL=1: only say what is
# missing).
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || sysctl -n hw.ncpu 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
# Under CI (CI=true, as CI services set it) warnings are errors.
ifneq ($(filter true 1 yes,$(CI)),)
override CMAKE_FLAGS += -DZORKA_WERROR=ON
endif
PREFIX ?= /usr/local
DEPS := bash tools/deps

.PHONY: all build run test check sanitize clean install uninstall fuzz bench lint format web serve-web python \
	deps-game deps-test configure test-report

all: build

# The game's needs stop the build when missing; the window's do not (the
# game is built without it).
# A frontend turned off in CMAKE_FLAGS needs nothing.
deps-game:
	@$(DEPS) install game $(if $(findstring ZORKA_TERMINAL=OFF,$(CMAKE_FLAGS)),,terminal)
	@$(if $(findstring ZORKA_WINDOW=OFF,$(CMAKE_FLAGS)),:,$(DEPS) install --optional window)

# Everything the tests need; what cannot be had only skips the tests that
# need it, and `make test` lists them at its end.
deps-test: deps-game
	@$(DEPS) install --optional test web python

# Configured again every time (it takes a moment), so that what was just
# installed is found; the build type is chosen once.
configure:
	@cmake -S . -B $(BUILD) $(if $(wildcard $(BUILD)/CMakeCache.txt),--log-level=WARNING,-DCMAKE_BUILD_TYPE=Release) \
	  $(CMAKE_FLAGS) $(if $(wildcard $(BUILD)/CMakeCache.txt),>/dev/null)

$(BUILD)/CMakeCache.txt:
	@$(MAKE) --no-print-directory deps-game configure

build: deps-game
	@$(MAKE) --no-print-directory configure
	cmake --build $(BUILD) -j $(JOBS)

# Only the game: no test, benchmark or fuzz target is compiled.
run: deps-game
	@$(MAKE) --no-print-directory configure
	cmake --build $(BUILD) -j $(JOBS) --target zorka
	./$(BUILD)/zorka $(ARGS)

# The browser test's one npm package (puppeteer-core), as the lock file pins
# it; fetched again only when the lock file changes. Without npm, or
# offline, the browser test is skipped and says why.
NPM_STAMP := web/test/node_modules/.package-lock.json
$(NPM_STAMP): web/test/package-lock.json
	@if command -v npm >/dev/null 2>&1; then \
	  echo "zorka: npm ci in web/test (the browser test's packages)"; \
	  (cd web/test && npm ci --no-audit --no-fund --loglevel=error) || echo "zorka: npm ci failed: the browser test will be skipped" >&2; \
	fi

# Every suite; at the end, the skipped ones with their reasons.
test: deps-test
	@$(MAKE) --no-print-directory configure $(NPM_STAMP)
	cmake --build $(BUILD) -j $(JOBS)
	@$(MAKE) --no-print-directory test-report

# The quick loop: the unit tests alone (ctest label `unit`), in seconds.
check: deps-game
	@$(MAKE) --no-print-directory configure
	cmake --build $(BUILD) -j $(JOBS)
	@$(MAKE) --no-print-directory test-report CTEST_FLAGS="-L unit $(CTEST_FLAGS)"

# ctest on the build as it is (CTEST_FLAGS: more of ctest's options, -L slow,
# -R NAME, ...), then the list of what was skipped and why.
CTEST_FLAGS ?=
test-report:
	@rm -f $(BUILD)/ctest-results.xml; status=0; \
	ctest --test-dir $(BUILD) --output-on-failure --no-label-summary -j $(JOBS) --output-junit ctest-results.xml $(CTEST_FLAGS) || status=$$?; \
	if ! command -v python3 >/dev/null 2>&1; then \
	  echo "zorka: no python3 to list the skipped tests: see $(BUILD)/Testing/Temporary/LastTest.log"; \
	elif [ -f $(BUILD)/ctest-results.xml ]; then python3 tools/skipped_tests.py $(BUILD)/ctest-results.xml; fi; \
	exit $$status

# The Python module (import zorka) in $(BUILD)/python: PYTHONPATH=$(BUILD)/python.
python: deps-test
	@$(MAKE) --no-print-directory configure
	cmake --build $(BUILD) -j $(JOBS) --target zorka_python

# Installs what the build made (configuring one first if there is none):
# only what it installs is compiled for it (the game, its icons, the Python
# module where it is built).
install: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target zorka_install_parts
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
	@$(DEPS) install game fuzz
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DZORKA_FUZZ=ON -DZORKA_TESTS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	bash tests/fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_TIME)

# Google Benchmark figures (Release build), then the wait-CPU, startup and
# memory measurements of the real binary.
BENCH_BUILD ?= build-bench
bench:
	@$(DEPS) install game bench
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DZORKA_BENCH=ON -DZORKA_TESTS=OFF
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	bash bench/run.sh $(BENCH_BUILD)

# The static checks CI runs first: the layer map, clang-format, clang-tidy.
lint:
	@$(DEPS) install lint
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
	@$(DEPS) install web
	test -f $(WEB_BUILD)/CMakeCache.txt || emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DZORKA_WEB_OUT="$(abspath $(WEB_OUT))" $(CMAKE_FLAGS)
	cmake --build $(WEB_BUILD) -j $(JOBS)

# Serves the browser build on this machine only: http://localhost:$(WEB_PORT)/
serve-web: web
	@echo "zorka: open http://localhost:$(WEB_PORT)/ (CTRL+C stops the server)"
	python3 tools/serve_web.py $(WEB_OUT) $(WEB_PORT)

clean:
	rm -rf build build-sanitize build-noterm build-clang build-tidy build-fuzz build-bench build-emscripten build-web
