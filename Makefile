# Set-up and test entry points. `make run` and `make test` work on a fresh Debian machine.
JOBS ?= $(shell nproc)
BUILD ?= build
CMAKE_FLAGS ?=
# The optimised tree of the two programs that install and package use.
RELEASE_BUILD ?= build-release
PREFIX ?= /usr/local
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)
# Warnings are errors in the sanitizer, thread and fuzz trees and in CI's Release build (make
# test-install). `make run` and `make test` share the tree build/ with the same flags, so
# either one after the other compiles nothing that is already built.
WERROR_FLAG ?=
test-install: WERROR_FLAG = -DCRATEWRIGHT_WERROR=ON

.PHONY: deps configure build run test test-sanitize test-tsan fuzz fuzz-long bench release package install \
	uninstall test-install clean

deps:
	scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WERROR_FLAG) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Builds only the program (the tests and benchmarks are left to `make test` and `make bench`).
# Without a graphical session the program says so in one line; that is not a failure of make.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target cratewright
	@if [ -z "$${DISPLAY:-}$${WAYLAND_DISPLAY:-}" ]; then $(BUILD)/bin/cratewright || true; \
	else $(BUILD)/bin/cratewright; fi

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer, in a tree of their own.
test-sanitize: deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCRATEWRIGHT_SANITIZE=ON -DCRATEWRIGHT_BENCH=OFF \
	  -DCRATEWRIGHT_WERROR=ON
	cmake --build build-asan -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir build-asan --output-on-failure -j $(JOBS)

# The threaded tests (label "threads") under ThreadSanitizer.
test-tsan: deps
	cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DCRATEWRIGHT_TSAN=ON -DCRATEWRIGHT_BENCH=OFF -DCRATEWRIGHT_GUI=OFF \
	  -DCRATEWRIGHT_WERROR=ON
	cmake --build build-tsan -j $(JOBS) --target cw_tsan_tests
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	  ctest --test-dir build-tsan --output-on-failure -j $(JOBS) -L threads

# Each libFuzzer target for FUZZ_SECONDS (25: all of them within five minutes), starting from
# its committed corpus (fuzz/corpus) and seeds. `make fuzz-long` runs each for FUZZ_SECONDS
# (default 1200) and prints its executions, executions per second and coverage;
# FUZZ_TARGETS picks some of them (e.g. FUZZ_TARGETS="bank header_image").
FUZZ_SECONDS ?= 25
FUZZ_TARGETS ?=
fuzz fuzz-long: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCRATEWRIGHT_FUZZ=ON \
	  -DCRATEWRIGHT_TESTS=OFF -DCRATEWRIGHT_BENCH=OFF -DCRATEWRIGHT_GUI=OFF -DCRATEWRIGHT_WERROR=ON
	cmake --build build-fuzz -j $(JOBS) --target cw_fuzzers
	FUZZ_SECONDS=$(if $(filter fuzz-long,$@),$(if $(filter command line environment,$(origin FUZZ_SECONDS)),$(FUZZ_SECONDS),1200),$(FUZZ_SECONDS)) \
	  fuzz/run-all build-fuzz $(FUZZ_TARGETS)

bench: build
	@for b in $(BUILD)/bin/bench_*; do [ -x "$$b" ] && "$$b"; done

# Release (-O3) build of the programs, their icons, man pages and desktop files; no tests.
release: deps
	cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release -DCRATEWRIGHT_TESTS=OFF \
	  -DCRATEWRIGHT_BENCH=OFF $(WERROR_FLAG) $(CMAKE_FLAGS)
	cmake --build $(RELEASE_BUILD) -j $(JOBS)

# The Debian package $(RELEASE_BUILD)/cratewright_VERSION_ARCH.deb.
package: release
	cd $(RELEASE_BUILD) && cpack -G DEB

# Installs into PREFIX (default /usr/local) and refreshes the desktop's MIME, icon and
# application caches there.
# The list of installed files is kept for make uninstall.
install: release
	$(SUDO) cmake --install $(RELEASE_BUILD) --prefix $(PREFIX)
	$(SUDO) cp $(RELEASE_BUILD)/install_manifest.txt $(RELEASE_BUILD)/installed-files.txt
	$(SUDO) packaging/refresh-desktop-caches $(PREFIX)

uninstall:
	$(SUDO) xargs -r -d '\n' rm -f < $(RELEASE_BUILD)/installed-files.txt
	$(SUDO) packaging/refresh-desktop-caches $(PREFIX)

# Installs into a temporary prefix and a throw-away dpkg root and checks what a desktop sees.
test-install: package
	packaging/test-install $(RELEASE_BUILD)

clean:
	rm -rf build build-asan build-tsan build-fuzz $(RELEASE_BUILD)
