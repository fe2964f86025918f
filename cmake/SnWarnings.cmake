# sn_warnings: the warnings our own targets are built with, never applied to the
# system headers they include. SN_WERROR makes them errors; CI turns it on, while
# a developer trying a new compiler or flag gets warnings without a broken build.
add_library(sn_warnings INTERFACE)
# Records are written with designated initializers that leave defaulted members
# out; GCC 12 warns about those although every member has a default.
target_compile_options(sn_warnings INTERFACE -Wall -Wextra -Wno-missing-field-initializers)
# GCC 12 at -O3 reports a false -Wrestrict inside std::string's own concatenation
# (its char_traits memcpy, GCC bug 105329), in code that only adds strings.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(sn_warnings INTERFACE -Wno-restrict)
endif()
if(SN_WERROR)
  target_compile_options(sn_warnings INTERFACE -Werror)
endif()
