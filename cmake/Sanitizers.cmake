# Instrumented builds, each in a build directory of its own (the Makefile uses
# build/asan and build/fuzz).
#
# LUMIVEX_SANITIZE: every target with AddressSanitizer (leak checking
# included) and UndefinedBehaviorSanitizer; any report ends the process.
# LUMIVEX_FUZZ: the same plus libFuzzer's coverage instrumentation, so that
# the targets in fuzz/ are guided through the naming library's own branches.
# Clang only.

option(LUMIVEX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(LUMIVEX_FUZZ "Build the libFuzzer targets in fuzz/ (clang; sanitizers included)" OFF)

if(LUMIVEX_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "LUMIVEX_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
endif()

if(LUMIVEX_SANITIZE OR LUMIVEX_FUZZ)
    if(MSVC)
        message(FATAL_ERROR "The sanitizer builds need GCC or Clang")
    endif()
    set(lumivex_sanitizers address,undefined)
    if(LUMIVEX_FUZZ)
        set(lumivex_sanitizers fuzzer-no-link,${lumivex_sanitizers})
    endif()
    # -O1, as the sanitizers' documentation advises: at -O0 the fuzz target
    # runs only a quarter as many inputs a second.
    add_compile_options(
        -fsanitize=${lumivex_sanitizers}
        -fno-omit-frame-pointer
        -fno-sanitize-recover=undefined
        -O1)
    add_link_options(-fsanitize=address,undefined)
endif()
