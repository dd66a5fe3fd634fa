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

.PHONY: all build run test sanitize clean install uninstall

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/zorka $(ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall:
	DESTDIR="$(DESTDIR)" cmake -DMANIFEST=$(BUILD)/install_manifest.txt -P cmake/uninstall.cmake

sanitize:
	$(MAKE) test BUILD=build-sanitize CMAKE_FLAGS="-DZORKA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS)"

clean:
	rm -rf build build-sanitize
