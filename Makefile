# make run     installs what is missing, builds and starts Lumivex
# make test    the same set-up, then builds and runs the whole test suite
# make check   a quick round: the debug build and its tests only
# make bench   builds in Release and runs the benchmarks
# make fuzz    builds the fuzz target with clang and runs it for FUZZ_SECONDS (default 300)
# make package builds in Release and makes the Debian package, checked by lintian
# make windows  cross-builds the Windows program and its portable folder and zip
# make test-windows  runs the Windows tests and the end-to-end test under Wine

BUILD_DIR   ?= build/debug
RELEASE_DIR ?= build/release
ASAN_DIR    ?= build/asan
FUZZ_DIR    ?= build/fuzz
FUZZ_SECONDS ?= 300
PACKAGE_DIR ?= build/package
JOBS        ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run check test test-asan fuzz bench package clean

all: build

deps:
	@scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/app/Lumivex

check: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

test: check
	$(MAKE) --no-print-directory test-asan
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=60

# Any sanitizer report fails the test that caused it, leaks included; only the
# system libraries' leaks listed in tests/support/lsan.supp are let through. ctest hands
# these to every test and to whatever a test starts.
SANITIZER_ENV = \
	ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/support/lsan.supp

# The whole suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps
	cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUMIVEX_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(ASAN_DIR) -j $(JOBS)
	$(SANITIZER_ENV) ctest --test-dir $(ASAN_DIR) --output-on-failure --no-tests=error -j $(JOBS)

# libFuzzer on a fresh copy of the seeds in fuzz/corpus, which stay as they are;
# an input that fails is saved in $(FUZZ_DIR)/artifacts/.
fuzz: deps
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
	    -DLUMIVEX_FUZZ=ON -DBUILD_TESTING=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_combinenames
	rm -rf $(FUZZ_DIR)/corpus && cp -r fuzz/corpus $(FUZZ_DIR)/corpus && mkdir -p $(FUZZ_DIR)/artifacts
	$(SANITIZER_ENV) $(FUZZ_DIR)/fuzz/fuzz_combinenames -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
	    -print_final_stats=1 -artifact_prefix=$(FUZZ_DIR)/artifacts/ $(FUZZ_DIR)/corpus

bench: deps
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMIVEX_BUILD_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(RELEASE_DIR) -j $(JOBS)
	$(RELEASE_DIR)/bench/bench_combinenames --benchmark_min_time=0.2
	sh tests/support/with-xvfb.sh --window-manager $(RELEASE_DIR)/bench/bench_window

# Debian's own compiler and linker flags with all hardening; CPack strips the binary.
package: export DEB_BUILD_MAINT_OPTIONS = hardening=+all
package: deps
	CXXFLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	LDFLAGS="$$(dpkg-buildflags --get LDFLAGS)" \
	cmake -S . -B $(PACKAGE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF $(CMAKE_FLAGS)
	cmake --build $(PACKAGE_DIR) -j $(JOBS)
	cd $(PACKAGE_DIR) && cpack -G DEB
	lintian --fail-on error $(PACKAGE_DIR)/lumivex_*.deb

clean:
	rm -rf build

# Windows, cross-built on this machine with MinGW-w64 and a Qt for Windows
# built once into ${XDG_CACHE_HOME:-~/.cache}/lumivex (LUMIVEX_CACHE_DIR),
# then tested under Wine in a prefix, X server and window manager of its own.
WINDOWS_DIR ?= build/windows

.PHONY: windows test-windows

windows:
	LUMIVEX_WINDOWS_DIR=$(abspath $(WINDOWS_DIR)) scripts/windows/build $(JOBS)

test-windows: windows
	scripts/windows/test $(abspath $(WINDOWS_DIR))
