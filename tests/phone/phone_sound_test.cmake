# The phone's sound in a real VM over the whole play-through: the headless host's built-in player
# plays every level and writes its inputs down; the Java phone host plays that recording through
# libgame.so under -Xcheck:jni and checks that each audio event of the headless report reached
# the host class as a call, in the same frame, with the same arguments, then the background.
#
#   cmake -DGAME=<game> -DJAVA=<java> -DCLASSES=<dir> -DLIBRARY=<libgame.so> -DCONTENT=<dir>
#         -DWORK=<scratch dir> [-DPRELOAD=<libasan.so>] -P phone_sound_test.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/java_vm.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# No promotion feed answers: both runs see the same refused connection, and no real network.
set(feed http://127.0.0.1:9/)

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env GAME_FEED_URL=${feed}
          ${GAME} --headless --autoplay --record ${WORK}/play.txt --data-dir ${WORK}/headless-data
          --content-dir ${CONTENT} --report ${WORK}/report.json
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the headless play-through failed (${result}):\n${out}")
endif()

file(READ ${WORK}/report.json report)
string(JSON errors LENGTH "${report}" errors)
string(JSON levels GET "${report}" levelsCompleted)
if(NOT errors EQUAL 0 OR NOT levels MATCHES "1.*2.*3.*4")
  message(FATAL_ERROR "the headless play-through did not play every level cleanly:\n${report}")
endif()
# One event a line, "-" for what an event has not: t op path file loop id value pitch pan gain.
string(JSON events GET "${report}" audio events)
string(JSON n LENGTH "${events}")
math(EXPR last "${n} - 1")
set(lines "")
foreach(i RANGE ${last})
  string(JSON event GET "${events}" ${i})
  set(line "")
  foreach(field t op path file loop id value pitch pan gain)
    string(JSON v ERROR_VARIABLE missing GET "${event}" ${field})
    if(missing OR v STREQUAL "")
      set(v -)
    else()
      # CMake reads JSON's booleans as ON and OFF; Java writes them true and false.
      string(JSON type TYPE "${event}" ${field})
      if(type STREQUAL "BOOLEAN")
        if(v)
          set(v true)
        else()
          set(v false)
        endif()
      endif()
    endif()
    string(APPEND line " ${v}")
  endforeach()
  string(STRIP "${line}" line)
  string(APPEND lines "${line}\n")
endforeach()
file(WRITE ${WORK}/events.txt "${lines}")

run_java_check(game.phone.SoundActivity ${feed} out result game.phone.PhoneSoundCheck
               ${LIBRARY} ${CONTENT} ${WORK}/phone-data ${WORK}/play.txt ${WORK}/events.txt)
message(STATUS "the Java phone host:\n${out}")
if(NOT result EQUAL 0 OR out MATCHES "WARNING" OR NOT out MATCHES "phone sound check: 0 failure")
  message(FATAL_ERROR "the phone's sound did not follow the headless report (exit ${result})")
endif()
