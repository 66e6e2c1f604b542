# Warnings and sanitizers, set for the compiler at hand.

if(MSVC)
  # /utf-8: the sources are UTF-8 (the lettering's script l, for one).
  add_compile_options(/W4 /utf-8)
elseif(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-Wall -Wextra -Wpedantic)
endif()

# AddressSanitizer with UndefinedBehaviorSanitizer, where the compiler and the
# platform have both: GCC and Clang outside Windows.
set(sanitizersSupported OFF)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT WIN32)
  set(sanitizersSupported ON)
endif()
include(CMakeDependentOption)
cmake_dependent_option(SERIES_SECTION_SANITIZE
  "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF
  "sanitizersSupported" OFF)
if(SERIES_SECTION_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
