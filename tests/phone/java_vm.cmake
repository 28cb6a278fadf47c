# Runs a Java check class in a VM under -Xcheck:jni, the way every phone test does:
#   run_java_check(<activity class> <feed url> <output var> <status var> <class> [args...])
# The host activity class and the feed are passed as the library reads them. With PRELOAD (a
# sanitized library) its runtime is loaded first; the VM catches its own segmentation faults,
# and its leaks at exit are its own.
function(run_java_check activity feed out_var status_var)
  set(env GAME_HOST_ACTIVITY_CLASS=${activity} GAME_FEED_URL=${feed})
  if(PRELOAD)
    list(APPEND env LD_PRELOAD=${PRELOAD} ASAN_OPTIONS=handle_segv=0:detect_leaks=0)
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${env}
            ${JAVA} -Xcheck:jni -Djava.awt.headless=true -cp ${CLASSES} ${ARGN}
    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(${out_var} "${out}" PARENT_SCOPE)
  set(${status_var} "${result}" PARENT_SCOPE)
endfunction()
