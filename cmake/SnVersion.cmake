# sn_version_header(<target> <version>): an INTERFACE target whose users include
# "sn/version.h", which defines SN_VERSION as the given text. The header lives
# in the build tree; configure_file rewrites it only when the text changes.
function(sn_version_header target version)
  set(SN_VERSION_TEXT "${version}")
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/generated")
  configure_file("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/version.h.in" "${dir}/sn/version.h" @ONLY)
  add_library(${target} INTERFACE)
  target_include_directories(${target} INTERFACE "${dir}")
endfunction()
