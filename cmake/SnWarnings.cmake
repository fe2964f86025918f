# sn_warnings: the warnings our own targets are built with, never applied to the
# system headers they include. SN_WERROR makes them errors; CI turns it on, while
# a developer trying a new compiler or flag gets warnings without a broken build.
add_library(sn_warnings INTERFACE)
# Records are written with designated initializers that leave defaulted members
# out; GCC 12 warns about those although every member has a default.
target_compile_options(sn_warnings INTERFACE -Wall -Wextra -Wno-missing-field-initializers)
# GCC 12 reports false -Wrestrict, -Warray-bounds and -Wstringop-overflow/-overread inside
# std::string's own concatenation (the char_traits memcpy that operator+ inlines, GCC bug
# 105329 and its kin), at -O2 and -O3, in code that only adds strings. GCC 13 and clang
# (the sanitizer pass) keep them.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(sn_warnings INTERFACE -Wno-restrict -Wno-array-bounds
                                               -Wno-stringop-overflow -Wno-stringop-overread)
endif()
if(SN_WERROR)
  target_compile_options(sn_warnings INTERFACE -Werror)
endif()
