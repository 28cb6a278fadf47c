# The include check against a small tree of known wrong includes, and against the same tree
# with them taken out: it must name exactly the wrong ones, and pass the right ones.
#
#   cmake -DCHECKER=<check_includes.cmake> -DWORK_DIR=<scratch directory> -P check_includes_test.cmake
cmake_minimum_required(VERSION 3.25)

set(tree ${WORK_DIR}/tree)
file(REMOVE_RECURSE ${tree})

# FILE followed by the include lines it holds.
function(write file)
  list(JOIN ARGN "\n" text)
  file(WRITE ${tree}/${file} "${text}\nint x;\n")
endfunction()

# Includes every kind of code may have.
write(engine/base/fine.cpp "#include \"engine/base/log.hpp\"" "#include <string>"
      "// #include \"frame/game_settings.hpp\" in a comment is no include")
write(engine/audio/backend.cpp "#include \"engine/audio/sdl_audio_backend.hpp\"")
# Inside the engine, down its folder order or within a folder.
write(engine/director/fine.cpp "#include \"engine/input/touch.hpp\"" "#include \"engine/scene/node.hpp\""
      "#include \"engine/director/director.hpp\"" "#include \"engine/base/log.hpp\"")
write(frame/fine.cpp "#include \"engine/audio/audio_engine.hpp\"" "#include \"frame/music.hpp\""
      "#include <nlohmann/json.hpp>")
# Inside the game, down its folder order (frame, promotion, scenes, levels, root) or within a folder.
write(levels/care/fine.cpp "#include \"levels/play_level.hpp\"" "#include \"promotion/promotion.hpp\""
      "#include \"frame/scene_frame.hpp\"")
write(root/fine.cpp "#include \"levels/care/care.hpp\"" "#include \"scenes/main_menu.hpp\""
      "#include \"root/game_session.hpp\"")
# Hosts: the root, and of the frame its vocabulary.
write(host/fine.cpp "#include \"engine/audio/sdl_audio_backend.hpp\"" "#include \"root/game_session.hpp\""
      "#include \"frame/stored_keys.hpp\"" "#include \"host/monkey.hpp\"")
write(phone/fine.cpp "#include \"engine/render/renderer.hpp\"" "#include \"root/java_host.hpp\""
      "#include \"frame/node_names.hpp\"")

function(run_check out_result out_findings)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -DGAME_FOLDERS=frame,promotion,scenes,levels,root
            -DENGINE_ORDER=base,platform,net,audio,scene,input,director
            -DBACKEND_HEADERS=audio/sdl_audio_backend.hpp,net/net_service.hpp
            -DHOST_HEADERS=frame/stored_keys.hpp,frame/node_names.hpp -P ${CHECKER}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REGEX MATCHALL "layering: [^\n]*" findings "${out}")
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_findings} "${findings}" PARENT_SCOPE)
endfunction()

set(failures "")
run_check(result findings)
if(NOT result EQUAL 0 OR NOT findings STREQUAL "")
  string(APPEND failures "a tree of right includes: result ${result}, found \"${findings}\"\n")
endif()

write(engine/base/reaches_game.cpp "#include \"frame/game_settings.hpp\"")
write(engine/net/reaches_host.hpp "  #  include <host/host_session.hpp>")
write(engine/platform/climbs.cpp "#include \"../../levels/level_furniture.hpp\"")
write(engine/scene/reaches_up.cpp "#include \"engine/scene/node.hpp\"" "#include \"engine/director/director.hpp\"")
write(engine/newarea/unplaced.hpp "#include \"engine/base/log.hpp\"")
write(frame/uses_backend.cpp "#include \"engine/audio/sdl_audio_backend.hpp\"")
write(frame/reaches_screen.cpp "#include \"frame/scene_frame.hpp\"" "#include \"scenes/main_menu.hpp\"")
write(promotion/reaches_level.hpp "#include \"levels/play_level.hpp\"")
write(scenes/reaches_root.cpp "#include \"root/game_session.hpp\"")
write(host/reaches_screen.cpp "#include \"root/game_session.hpp\"" "#include \"levels/play_level.hpp\"")
write(host/reaches_frame.cpp "#include \"frame/scene_frame.hpp\"")
write(phone/reaches_screen.cpp "#include \"scenes/splash.hpp\"")
write(levels/care/uses_host.hpp "#include \"host/host_session.hpp\"")
write(scenes/absolute.cpp "#include \"/usr/include/engine/net/net_service.hpp\"")
write(host/climbs.cpp "#include \"engine/net/../net/net_service.hpp\"")
write(phone/uses_host.cpp "#include \"host/host_session.hpp\"")
run_check(result findings)
set(expected
  "layering: engine/base/reaches_game.cpp: engine code includes the game: frame/game_settings.hpp"
  "layering: engine/net/reaches_host.hpp: engine code includes the game: host/host_session.hpp"
  "layering: engine/newarea/unplaced.hpp: engine/newarea has no place in the engine's folder order: engine/base/log.hpp"
  "layering: engine/platform/climbs.cpp: climbs out of the include faces: ../../levels/level_furniture.hpp"
  "layering: engine/scene/reaches_up.cpp: engine/scene includes engine/director, which comes after it: engine/director/director.hpp"
  "layering: frame/reaches_screen.cpp: frame/ includes scenes/, which comes after it in the game's folder order: scenes/main_menu.hpp"
  "layering: frame/uses_backend.cpp: game code includes an engine backend: engine/audio/sdl_audio_backend.hpp"
  "layering: promotion/reaches_level.hpp: promotion/ includes levels/, which comes after it in the game's folder order: levels/play_level.hpp"
  "layering: scenes/absolute.cpp: climbs out of the include faces: /usr/include/engine/net/net_service.hpp"
  "layering: scenes/reaches_root.cpp: scenes/ includes root/, which comes after it in the game's folder order: root/game_session.hpp"
  "layering: levels/care/uses_host.hpp: game code includes the host: host/host_session.hpp"
  "layering: host/climbs.cpp: climbs out of the include faces: engine/net/../net/net_service.hpp"
  "layering: host/reaches_frame.cpp: host code reaches the game past root/ and the frame's vocabulary: frame/scene_frame.hpp"
  "layering: host/reaches_screen.cpp: host code reaches the game past root/ and the frame's vocabulary: levels/play_level.hpp"
  "layering: phone/reaches_screen.cpp: phone code reaches the game past root/ and the frame's vocabulary: scenes/splash.hpp"
  "layering: phone/uses_host.cpp: phone code includes the desktop host: host/host_session.hpp")
if(result EQUAL 0)
  string(APPEND failures "a tree of wrong includes passed\n")
endif()
if(NOT findings STREQUAL expected)
  list(JOIN expected "\n  " e)
  list(JOIN findings "\n  " f)
  string(APPEND failures "expected\n  ${e}\nfound\n  ${f}\n")
endif()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
