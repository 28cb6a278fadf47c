# A JDK 17: its JNI headers build the phone library, and its javac and java run the tests that
# drive the native side in a real VM. Found once per build tree; GAME_HAS_JDK says whether it was.
set(GAME_JDK_HOME /usr/lib/jvm/java-17-openjdk-amd64 CACHE PATH "JDK used by the JNI builds and tests")
find_program(GAME_JAVAC javac HINTS ${GAME_JDK_HOME}/bin NO_DEFAULT_PATH)
find_program(GAME_JAVA java HINTS ${GAME_JDK_HOME}/bin NO_DEFAULT_PATH)
find_path(GAME_JNI_INCLUDE jni.h HINTS ${GAME_JDK_HOME}/include NO_DEFAULT_PATH)
find_path(GAME_JNI_MD_INCLUDE jni_md.h HINTS ${GAME_JDK_HOME}/include/linux NO_DEFAULT_PATH)
find_library(GAME_JVM_LIBRARY jvm HINTS ${GAME_JDK_HOME}/lib/server NO_DEFAULT_PATH)
if(GAME_JAVAC AND GAME_JAVA AND GAME_JNI_INCLUDE AND GAME_JNI_MD_INCLUDE AND GAME_JVM_LIBRARY)
  set(GAME_HAS_JDK ON)
else()
  set(GAME_HAS_JDK OFF)
  message(STATUS "No JDK at ${GAME_JDK_HOME} (set GAME_JDK_HOME): the phone library and the JNI "
                 "tests are not built")
endif()

# game_java_classes(TARGET SOURCES...): compiles the Java sources (all warnings are errors) into
# <current binary dir>/classes, whose path it leaves in <TARGET>_DIR, behind the target TARGET.
function(game_java_classes target)
  set(classes ${CMAKE_CURRENT_BINARY_DIR}/classes)
  set(stamp ${classes}/.compiled)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${classes}
    COMMAND ${GAME_JAVAC} -Xlint:all -Werror -d ${classes} ${ARGN}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${ARGN}
    COMMENT "Compiling the Java classes of ${target}")
  add_custom_target(${target} ALL DEPENDS ${stamp})
  set(${target}_DIR ${classes} PARENT_SCOPE)
endfunction()
