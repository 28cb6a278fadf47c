# libgame.so asks the loader for what a studio builds for each ABI (README, "On the phone") and
# the C and C++ runtimes, nothing more: a library linked but unused is one more to build and ship.
#   cmake -DLIBRARY=<libgame.so> -P check_needs.cmake
cmake_minimum_required(VERSION 3.25)
find_program(READELF readelf REQUIRED)
execute_process(COMMAND ${READELF} -d ${LIBRARY} RESULT_VARIABLE result
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${LIBRARY}: ${err}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]+\\]" lines "${out}")
set(allowed "^lib(sqlite3|curl|deflate|SDL2_image-2\\.0|SDL2-2\\.0)\\.so"
            # The runtimes, and the sanitizers' in a sanitized build.
            "^lib(c|m|dl|pthread|stdc\\+\\+|c\\+\\+_shared|gcc_s|asan|ubsan|tsan)\\.so"
            "^ld-linux")
set(needed "")
set(unlisted "")
foreach(line ${lines})
  string(REGEX REPLACE "^.*\\[([^]]+)\\]$" "\\1" name "${line}")
  list(APPEND needed ${name})
  set(ok OFF)
  foreach(pattern ${allowed})
    if(name MATCHES "${pattern}")
      set(ok ON)
    endif()
  endforeach()
  if(NOT ok)
    list(APPEND unlisted ${name})
  endif()
endforeach()
if(NOT needed)
  message(FATAL_ERROR "no NEEDED entries read from ${LIBRARY}:\n${out}")
endif()
if(unlisted)
  message(FATAL_ERROR "${LIBRARY} needs libraries the phone does not list: ${unlisted}")
endif()
message(STATUS "needs: ${needed}")
