# make run   - install what is missing, build, and start Vellamor in pictures/
# make test  - install what is missing, build, and run every test
# make bench - build and run the benchmarks
# make asan-test - the tests again under AddressSanitizer and UBSan
# WERROR=ON makes compiler warnings errors (CI builds that way).

BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
WERROR ?= OFF

.PHONY: all deps configure build run test asan-test bench format clean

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

bench: build
	$(BUILD)/bench/vellamor_bench

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
