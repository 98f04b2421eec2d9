# Set-up and test entry points. `make run` and `make test` work on a fresh Debian machine.
JOBS ?= $(shell nproc)
BUILD ?= build
CMAKE_FLAGS ?=

.PHONY: deps configure build run test test-sanitize test-tsan fuzz bench clean

deps:
	scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Builds only the program (the tests and benchmarks are left to `make test` and `make bench`).
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target cratewright
	$(BUILD)/bin/cratewright

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer, in a tree of their own.
test-sanitize: deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCRATEWRIGHT_SANITIZE=ON -DCRATEWRIGHT_BENCH=OFF
	cmake --build build-asan -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir build-asan --output-on-failure -j $(JOBS)

# The threaded tests (label "threads") under ThreadSanitizer.
test-tsan: deps
	cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DCRATEWRIGHT_TSAN=ON -DCRATEWRIGHT_BENCH=OFF -DCRATEWRIGHT_GUI=OFF
	cmake --build build-tsan -j $(JOBS) --target cw_tsan_tests
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	  ctest --test-dir build-tsan --output-on-failure -j $(JOBS) -L threads

# Each libFuzzer target for FUZZ_SECONDS, seeded with files the tests make.
FUZZ_SECONDS ?= 60
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCRATEWRIGHT_FUZZ=ON \
	  -DCRATEWRIGHT_TESTS=OFF -DCRATEWRIGHT_BENCH=OFF -DCRATEWRIGHT_GUI=OFF
	cmake --build build-fuzz -j $(JOBS) --target cw_fuzzers
	FUZZ_SECONDS=$(FUZZ_SECONDS) fuzz/run-all build-fuzz

bench: build
	@for b in $(BUILD)/bin/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf build build-asan build-tsan build-fuzz
