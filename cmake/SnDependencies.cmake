# The packages the program's libraries (src/CMakeLists.txt) build on, found by
# the main build and the fuzz build alike.
find_package(CURL 7.85 REQUIRED)        # CURLOPT_PROTOCOLS_STR
find_package(yaml-cpp 0.6 REQUIRED)
# yaml-cpp from its archive where the system has one (Debian's libyaml-cpp-dev does):
# a shared object less to map and bind at every start.
find_library(SN_YAML_CPP_ARCHIVE libyaml-cpp.a)
if(SN_YAML_CPP_ARCHIVE)
  add_library(sn_yaml_cpp STATIC IMPORTED)
  get_target_property(sn_yaml_cpp_includes yaml-cpp INTERFACE_INCLUDE_DIRECTORIES)
  set_target_properties(sn_yaml_cpp PROPERTIES
    IMPORTED_LOCATION "${SN_YAML_CPP_ARCHIVE}"
    INTERFACE_INCLUDE_DIRECTORIES "${sn_yaml_cpp_includes}")
else()
  add_library(sn_yaml_cpp INTERFACE)
  target_link_libraries(sn_yaml_cpp INTERFACE yaml-cpp)
endif()
# The JSON printer reads simdjson 3's internal stage-1 index. simdjson's package
# file accepts only the very minor version asked for, so the major one is checked here.
find_package(simdjson REQUIRED)
if(simdjson_VERSION VERSION_LESS 3 OR simdjson_VERSION VERSION_GREATER_EQUAL 4)
  message(FATAL_ERROR "sn needs simdjson 3.x, found ${simdjson_VERSION}")
endif()

# sn opens simdjson's shared library by its soname on the first JSON document
# (src/lib/loader/simdjson_on_first_use.cpp) rather than linking it, so the program's
# libraries take its headers and compile definitions alone, from this target.
get_target_property(sn_simdjson_configs simdjson::simdjson IMPORTED_CONFIGURATIONS)
list(GET sn_simdjson_configs 0 sn_simdjson_config)
get_target_property(SN_SIMDJSON_SONAME simdjson::simdjson IMPORTED_SONAME_${sn_simdjson_config})
if(NOT SN_SIMDJSON_SONAME)
  message(FATAL_ERROR "simdjson's package names no soname for its shared library")
endif()
add_library(sn_simdjson_headers INTERFACE)
target_include_directories(sn_simdjson_headers SYSTEM INTERFACE
  $<TARGET_PROPERTY:simdjson::simdjson,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_definitions(sn_simdjson_headers INTERFACE
  $<TARGET_PROPERTY:simdjson::simdjson,INTERFACE_COMPILE_DEFINITIONS>)
