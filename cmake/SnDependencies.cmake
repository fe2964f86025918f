# The packages the program's libraries (src/CMakeLists.txt) build on, found by
# the main build and the fuzz build alike.
find_package(CURL 7.85 REQUIRED)        # CURLOPT_PROTOCOLS_STR
find_package(yaml-cpp 0.6 REQUIRED)
# The JSON printer reads simdjson 3's internal stage-1 index. simdjson's package
# file accepts only the very minor version asked for, so the major one is checked here.
find_package(simdjson REQUIRED)
if(simdjson_VERSION VERSION_LESS 3 OR simdjson_VERSION VERSION_GREATER_EQUAL 4)
  message(FATAL_ERROR "sn needs simdjson 3.x, found ${simdjson_VERSION}")
endif()
# A large answer is printed on two threads.
find_package(Threads REQUIRED)
