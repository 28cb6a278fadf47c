# The include faces (cmake/include_faces.cmake) stop a wrong include when it is compiled. This
# catches what they cannot: an include that climbs out with ".." or names an absolute path (it
# is found next to the including file, whatever the faces hold), code the desktop build never
# compiles (the phone's JNI glue, code behind a platform #ifdef), inside the engine and inside
# the game, whose faces are one each, a folder that includes one after it in its folder order,
# and a host (desktop or phone) that reaches into the game other than through its composition
# root and the frame's vocabulary headers.
#
#   cmake -DSOURCE_DIR=<root> -DGAME_FOLDERS=frame,scenes,...,root -DENGINE_ORDER=base,files,...
#         -DBACKEND_HEADERS=audio/x.hpp,... -DHOST_HEADERS=frame/x.hpp,... -P check_includes.cmake
#
# GAME_FOLDERS is in the game's order, from the bottom; its last folder is the root.
#
# Prints one "layering: <file>: <what>: <include>" line for each include that breaks the
# direction, and fails when there is any.
cmake_minimum_required(VERSION 3.25)

foreach(var SOURCE_DIR GAME_FOLDERS ENGINE_ORDER)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_includes.cmake needs -D${var}=...")
  endif()
endforeach()
string(REPLACE "," ";" game_folders "${GAME_FOLDERS}")
string(REPLACE "," ";" backend_headers "${BACKEND_HEADERS}")
string(REPLACE "," ";" engine_order "${ENGINE_ORDER}")
string(REPLACE "," ";" host_headers "${HOST_HEADERS}")
list(GET game_folders -1 game_root)

# Files of one folder, relative to the root, in a stable order.
function(sources_of folder out)
  file(GLOB_RECURSE found RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.cpp
       ${SOURCE_DIR}/${folder}/*.hpp ${SOURCE_DIR}/${folder}/*.h)
  list(SORT found)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

set(findings 0)
# check(FILE KIND): KIND is engine, game, host or phone (the phone library's glue, a host that
# must not lean on the desktop one).
function(check file kind)
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" path "${line}")
    set(what "")
    if(path MATCHES "^/" OR path MATCHES "(^|/)\\.\\.(/|$)")
      set(what "climbs out of the include faces")
    elseif(kind STREQUAL "engine")
      foreach(folder ${game_folders} host phone)
        if(path MATCHES "^${folder}/")
          set(what "engine code includes the game")
        endif()
      endforeach()
      if(path MATCHES "^engine/([^/]+)/")
        set(to ${CMAKE_MATCH_1})
        string(REGEX REPLACE "^engine/([^/]+)/.*$" "\\1" from "${file}")
        list(FIND engine_order ${from} from_place)
        list(FIND engine_order ${to} to_place)
        if(from_place LESS 0)
          set(what "engine/${from} has no place in the engine's folder order")
        elseif(to_place LESS 0)
          set(what "engine/${to} has no place in the engine's folder order")
        elseif(to_place GREATER from_place)
          set(what "engine/${from} includes engine/${to}, which comes after it")
        endif()
      endif()
    elseif(kind STREQUAL "game")
      if(path MATCHES "^(host|phone)/")
        set(what "game code includes the host")
      endif()
      string(REGEX REPLACE "^([^/]+)/.*$" "\\1" from "${file}")
      string(REGEX REPLACE "^([^/]+)/.*$" "\\1" to "${path}")
      list(FIND game_folders ${from} from_place)
      list(FIND game_folders ${to} to_place)
      if(to_place GREATER from_place)
        set(what "${from}/ includes ${to}/, which comes after it in the game's folder order")
      endif()
      foreach(header ${backend_headers})
        if(path STREQUAL "engine/${header}")
          set(what "game code includes an engine backend")
        endif()
      endforeach()
    else()
      if(kind STREQUAL "phone" AND path MATCHES "^host/")
        set(what "phone code includes the desktop host")
      endif()
      string(REGEX REPLACE "^([^/]+)/.*$" "\\1" to "${path}")
      if(to IN_LIST game_folders AND NOT to STREQUAL game_root AND NOT path IN_LIST host_headers)
        set(what "${kind} code reaches the game past ${game_root}/ and the frame's vocabulary")
      endif()
    endif()
    if(what)
      message(NOTICE "layering: ${file}: ${what}: ${path}")
      math(EXPR n "${findings} + 1")
      set(findings ${n} PARENT_SCOPE)
      set(findings ${n})
    endif()
  endforeach()
endfunction()

# A macro, so that check() counts its findings in this scope.
macro(check_folder folder kind)
  sources_of(${folder} folder_files)
  foreach(file ${folder_files})
    check(${file} ${kind})
  endforeach()
endmacro()

check_folder(engine engine)
foreach(folder ${game_folders})
  check_folder(${folder} game)
endforeach()
check_folder(host host)
check_folder(phone phone)

if(findings GREATER 0)
  message(FATAL_ERROR "${findings} include(s) break the direction engine <- game <- host, or "
                      "the engine's or the game's folder order")
endif()
