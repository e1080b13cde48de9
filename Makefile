# make run   - install what running needs, build the program, and start it in pictures/
# make test  - install what testing needs, build everything, and run every test
# make bench - build and run the benchmarks
# make asan-test - the tests again under AddressSanitizer and UBSan
# make fuzz  - build the fuzz targets with clang and run each for FUZZ_SECONDS (60)
# make web   - build the web page with emscripten into build-web/site/
# make web-run  - build it and serve it on 127.0.0.1 (WEB_PORT, 8000)
# make web-test - build it and test it in headless Chromium against vellamor-headless
# WERROR=ON makes compiler warnings errors (CI builds that way), on a new build
# folder or an existing one.

BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
WEB_BUILD ?= build-web
WEB_PORT ?= 8000
JOBS ?= $(shell nproc)
WERROR ?= OFF

# Every configure passes the settings again, so that a change (WERROR=ON on a folder
# configured without it) takes effect; cmake does little when nothing changed.
CONFIGURE = cmake -S . -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLAMOR_WERROR=$(WERROR)

.PHONY: all deps build run test asan-test fuzz bench web web-run web-test format clean

all: build

deps:
	@./scripts/install-deps.sh

# The program alone: no GoogleTest, no Google Benchmark. A build folder that make test
# configured keeps its tests; only the program is built here.
run:
	@./scripts/install-deps.sh run
	$(CONFIGURE) -B $(BUILD)
	cmake --build $(BUILD) -j $(JOBS) --target vellamor
	@mkdir -p pictures
	cd pictures && ../$(BUILD)/vellamor

# Everything: the programs, the tests and the benchmarks.
build:
	@./scripts/install-deps.sh test
	$(CONFIGURE) -B $(BUILD) -DVELLAMOR_TESTS=ON -DVELLAMOR_BENCHMARKS=ON
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/bench/vellamor_bench

asan-test:
	@./scripts/install-deps.sh test
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVELLAMOR_SANITIZE=ON \
	  -DVELLAMOR_TESTS=ON -DVELLAMOR_BENCHMARKS=OFF -DVELLAMOR_WERROR=$(WERROR)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

fuzz:
	@./scripts/install-deps.sh fuzz
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DVELLAMOR_FUZZ=ON -DVELLAMOR_BENCHMARKS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	tests/fuzz/run_fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The page: Debian's emcc finds Debian's acorn through NODE_PATH whatever node runs
# it. Debian's python3, which has the DevTools client, runs the server and the tests.
web:
	@./scripts/install-deps.sh web
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DVELLAMOR_WERROR=$(WERROR)
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)

web-run: web
	@echo "Vellamor: http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C ends the server)"
	/usr/bin/python3 -m http.server --bind 127.0.0.1 --directory $(WEB_BUILD)/site $(WEB_PORT)

# The headless runner that the page is compared with, from the normal build.
web-test: web
	$(CONFIGURE) -B $(BUILD)
	cmake --build $(BUILD) -j $(JOBS) --target vellamor-headless
	/usr/bin/python3 tests/web/test_page.py $(WEB_BUILD)/site $(BUILD)/vellamor-headless

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
