# Runs an executable jar as a user would (java -jar, no extra options) with -Xcheck:jni; fails
# when it exits with an error or the JVM printed a warning (see JvmWarnings.cmake). Skipped,
# with a message, when the JVM is not installed.
# Arguments: JAVA, JAR, LIBRARY_PATH, ARGUMENTS (|-separated).
include(${CMAKE_CURRENT_LIST_DIR}/JvmWarnings.cmake)
herd_skip_without_jvm("${JAVA}")
string(REPLACE "|" ";" arguments "${ARGUMENTS}")
execute_process(
  COMMAND ${JAVA} -Xcheck:jni -Djava.awt.headless=true -Djava.library.path=${LIBRARY_PATH} -jar ${JAR} ${arguments}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
message("${output}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${JAR} failed (exit ${result})")
endif()
herd_fail_on_jvm_warnings("${output}")
