# The phone library through the activity's lifecycle, in a real VM under -Xcheck:jni: one run of
# PhoneLifecycleCheck in MODE (lifecycle, exit or soak), which must end with status 0, its checks
# all held, and no complaint from the VM or from AddressSanitizer.
#
#   cmake -DMODE=<mode> -DJAVA=<java> -DCLASSES=<dir> -DLIBRARY=<libgame.so> -DCONTENT=<dir>
#         -DWORK=<scratch dir> [-DPRELOAD=<libasan.so>] -P phone_lifecycle_test.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/java_vm.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
# No feed answers unless the check sets one up: no real network.
run_java_check(game.lifecycle.LifecycleActivity http://127.0.0.1:9/ out result
               game.lifecycle.PhoneLifecycleCheck ${MODE} ${LIBRARY} ${CONTENT} ${WORK}/data)
message(STATUS "the lifecycle check (${MODE}):\n${out}")
set(failures "")
if(NOT result EQUAL 0)
  string(APPEND failures "the check exited with ${result}\n")
endif()
if(out MATCHES "WARNING")
  string(APPEND failures "-Xcheck:jni warned\n")
endif()
if(out MATCHES "AddressSanitizer|corrupted|double free")
  string(APPEND failures "the native heap was misused\n")
endif()
if(NOT out MATCHES "phone lifecycle check: 0 failure")
  string(APPEND failures "the check did not finish\n")
endif()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
