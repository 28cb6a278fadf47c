# Include faces: include directories generated in the build tree, each holding links to exactly
# the headers one kind of code may include, under the spelling that code already uses
# ("engine/<area>/<file>.hpp", "frame/...", "host/..."). No target compiles with the repository
# root on its include path, so a header that is not linked into a face a target sees cannot be
# included by it: the engine cannot reach the game, and the game cannot reach the engine's
# backends. (A path climbing out with ".." is the one way around; tests/cmake looks for it.)
#
#   include/engine/engine/<area>/<file>.hpp              the engine's public face
#   include/<module>_backend/engine/<area>/<file>.hpp    one engine module's backend headers
#   include/game/{frame,scenes,...,root}                 the game's folders
#   include/host/host                                    the desktop host
#   include/phone/phone                                  the phone library's JNI glue (a host too)
set(FACES_DIR ${PROJECT_BINARY_DIR}/include)

# Inside the engine the faces are one, so the direction between its folders is kept by the
# include check (tests/cmake): bottom to top, a folder includes its own headers and those of the
# folders before it, never of one after it. Scene graph, actions, input and director are in that
# order: the director fills in the stage (scene/stage.hpp) with its view and running scenes, where
# nodes and touches read the screen's size and the flip between view and world.
set(ENGINE_FOLDER_ORDER base files platform store net audio scene actions particles input director
    csb render services)

# The game's face is one too, and its folders keep a direction of their own, bottom to top: the
# frame every screen stands on (scene frame, music, gates, router, the vocabulary), the promotion
# and the level-complete overlay the screens show, the menus and the levels, and the composition
# root, which names every screen and service and is what the hosts start. A folder includes its
# own headers and those before it; the router reaches the screens only through the table the root
# registers. The desktop host and the phone library reach the game through the root and, of the
# frame, only its vocabulary: data they read or hand over, never the screens' machinery.
set(GAME_FOLDER_ORDER frame promotion completion scenes levels root)
set(GAME_HOST_HEADERS frame/content_files.hpp frame/game_settings.hpp frame/node_names.hpp
    frame/numbered_name.hpp frame/screen_layout.hpp frame/sound_paths.hpp frame/stored_key.hpp
    frame/stored_keys.hpp)

# face_link(FACE NAME TARGET): <FACES_DIR>/<FACE>/<NAME> becomes a link to TARGET. Links are only
# replaced when they point elsewhere, so configuring again rebuilds nothing.
function(face_link face name target)
  set(link ${FACES_DIR}/${face}/${name})
  set_property(GLOBAL APPEND PROPERTY FACE_LINKS ${link})
  if(IS_SYMLINK ${link})
    file(READ_SYMLINK ${link} current)
    if(current STREQUAL target)
      return()
    endif()
  endif()
  get_filename_component(dir ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(REMOVE ${link})
  file(CREATE_LINK ${target} ${link} SYMBOLIC)
endfunction()

# Removes the links an earlier configuration made that this one did not (a header deleted, or
# moved between the public face and a backend). Call once every face is made.
function(face_prune)
  get_property(wanted GLOBAL PROPERTY FACE_LINKS)
  file(GLOB_RECURSE present LIST_DIRECTORIES false ${FACES_DIR}/*)
  foreach(entry ${present})
    if(NOT entry IN_LIST wanted)
      file(REMOVE ${entry})
    endif()
  endforeach()
endfunction()
