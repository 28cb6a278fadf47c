# The phone library in a real VM against the desktop's headless host, on one input script:
# the headless host plays it first (its report and its snap are the expectations), then the Java
# phone host plays it through libgame.so under -Xcheck:jni and checks the same scenes, host
# calls, stored keys and picture, then the background, a call from another thread and the stop.
#
#   cmake -DGAME=<game> -DJAVA=<java> -DCLASSES=<dir> -DLIBRARY=<libgame.so> -DCONTENT=<dir>
#         -DSCRIPT=<script> -DWORK=<scratch dir> [-DPRELOAD=<libasan.so>] -P phone_host_test.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/java_vm.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# No promotion feed answers: both runs see the same refused connection, and no real network.
set(feed http://127.0.0.1:9/)

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env GAME_FEED_URL=${feed}
          ${GAME} --headless --script ${SCRIPT} --data-dir ${WORK}/headless-data
          --content-dir ${CONTENT} --report ${WORK}/report.json
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the headless host failed (${result}):\n${out}")
endif()

# The report's facts, one a line, for the Java side to compare with.
file(READ ${WORK}/report.json report)
set(facts "")
function(each_of array field kind)
  string(JSON n LENGTH "${report}" ${array})
  if(n EQUAL 0)
    return()
  endif()
  math(EXPR last "${n} - 1")
  foreach(i RANGE ${last})
    set(line "${kind}")
    foreach(f ${field})
      string(JSON v GET "${report}" ${array} ${i} ${f})
      string(APPEND line " ${v}")
    endforeach()
    string(APPEND facts "${line}\n")
  endforeach()
  set(facts "${facts}" PARENT_SCOPE)
endfunction()
each_of(scenes name scene)
each_of(hostCalls "method;arg" call)
each_of(urlsOpened url url)
each_of(webPages url page)
string(JSON n LENGTH "${report}" store)
math(EXPR last "${n} - 1")
foreach(i RANGE ${last})
  string(JSON key MEMBER "${report}" store ${i})
  string(JSON type TYPE "${report}" store ${key})
  string(JSON value GET "${report}" store ${key})
  if(type STREQUAL "BOOLEAN")
    if(value)
      set(value true)
    else()
      set(value false)
    endif()
  endif()
  string(APPEND facts "store ${key} ${value}\n")
endforeach()
string(JSON errors LENGTH "${report}" errors)
if(NOT errors EQUAL 0)
  message(FATAL_ERROR "the headless run had engine errors:\n${report}")
endif()
file(WRITE ${WORK}/expected.txt "${facts}")

run_java_check(game.phone.TestActivity ${feed} out result game.phone.PhoneHostCheck
               ${LIBRARY} ${CONTENT} ${WORK}/phone-data ${SCRIPT} ${WORK}/expected.txt)
message(STATUS "the Java phone host:\n${out}")
set(failures "")
if(NOT result EQUAL 0)
  string(APPEND failures "the Java phone host exited with ${result}\n")
endif()
if(out MATCHES "WARNING")
  string(APPEND failures "-Xcheck:jni warned\n")
endif()
if(NOT out MATCHES "refused nativeFrame: not called on the game's main thread")
  string(APPEND failures "the call from another thread was not logged as refused\n")
endif()
# TestActivity has no sound methods: the game's music, effects and their hold in the background
# find none, and the run is the headless one all the same.
foreach(method "musicPlay(Ljava/lang/String;Z)V" "effectPlay(ILjava/lang/String;ZFFF)V"
        "musicPause()V" "effectPauseAll()V")
  string(FIND "${out}" "host activity has no ${method}" at)
  if(at EQUAL -1)
    string(APPEND failures "the game did not look for ${method}\n")
  endif()
endforeach()
if(NOT out MATCHES "phone host check: 0 failure")
  string(APPEND failures "the Java phone host did not finish its checks\n")
endif()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
