# Libraries the engine opens itself at run time (engine/base/shared_library.hpp) rather than
# linking them for the loader to open before main: the build still finds each through
# pkg-config, compiles against its headers and tells the code the name to open it by.

# runtime_library_headers(TARGET PREFIX): an interface target with PREFIX's include directories
# and compile flags from pkg_check_modules, and none of its libraries.
function(runtime_library_headers target prefix)
  add_library(${target} INTERFACE)
  target_include_directories(${target} SYSTEM INTERFACE ${${prefix}_INCLUDE_DIRS})
  target_compile_options(${target} INTERFACE ${${prefix}_CFLAGS_OTHER})
endfunction()

# runtime_library_name(VAR PREFIX STEM): the name the loader knows the library lib<STEM> by,
# among those pkg_check_modules found for PREFIX: its soname (libcurl.so.4), which stays the same
# across compatible versions, where the development link (libcurl.so) may not be installed at
# all. The file's own name when the soname cannot be read.
function(runtime_library_name var prefix stem)
  set(found "")
  foreach(library ${${prefix}_LINK_LIBRARIES})
    get_filename_component(file ${library} NAME)
    if(file MATCHES "^lib${stem}[.]")
      set(found ${library})
      break()
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "lib${stem} is not among ${prefix}'s libraries: ${${prefix}_LINK_LIBRARIES}")
  endif()
  get_filename_component(name ${found} NAME)
  if(CMAKE_OBJDUMP)
    execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${found} OUTPUT_VARIABLE dump ERROR_QUIET
                    RESULT_VARIABLE failed)
    if(NOT failed AND dump MATCHES "SONAME +([^ \r\n]+)")
      set(name ${CMAKE_MATCH_1})
    endif()
  endif()
  set(${var} ${name} PARENT_SCOPE)
endfunction()
