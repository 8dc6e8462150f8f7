# make run     installs what is missing, builds and starts Lumivex
# make test    the same set-up, then builds and runs the whole test suite
# make bench   builds in Release and runs the benchmarks

BUILD_DIR   ?= build/debug
RELEASE_DIR ?= build/release
JOBS        ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test bench clean

all: build

deps:
	@scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/app/Lumivex

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMIVEX_BUILD_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(RELEASE_DIR) -j $(JOBS)
	$(RELEASE_DIR)/bench/bench_combinenames --benchmark_min_time=0.2

clean:
	rm -rf build
