# make run   - install what is missing, build, and start Vellamor in pictures/
# make test  - install what is missing, build, and run every test
# make bench - build and run the benchmarks
# make asan-test - the tests again under AddressSanitizer and UBSan
# make fuzz  - build the fuzz targets with clang and run each for FUZZ_SECONDS (60)
# WERROR=ON makes compiler warnings errors (CI builds that way).

BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)
WERROR ?= OFF

.PHONY: all deps configure build run test asan-test fuzz bench format clean

all: build

deps:
	@./scripts/install-deps.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLAMOR_TESTS=ON \
	  -DVELLAMOR_BENCHMARKS=ON -DVELLAMOR_WERROR=$(WERROR)

configure: deps $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@mkdir -p pictures
	cd pictures && ../$(BUILD)/vellamor

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

$(ASAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVELLAMOR_SANITIZE=ON -DVELLAMOR_TESTS=ON \
	  -DVELLAMOR_BENCHMARKS=OFF -DVELLAMOR_WERROR=$(WERROR)

asan-test: deps $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

$(FUZZ_BUILD)/CMakeCache.txt:
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DVELLAMOR_FUZZ=ON -DVELLAMOR_BENCHMARKS=OFF

fuzz: deps $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	tests/fuzz/run_fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench: build
	$(BUILD)/bench/vellamor_bench

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
