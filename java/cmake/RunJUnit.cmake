# Runs one JUnit 5 test class in a JVM with -Xcheck:jni; fails when a test fails or when the
# JVM printed a warning, which is how -Xcheck:jni reports misuse of JNI that it tolerates.
# Arguments: JAVA, CONSOLE, CLASSPATH, LIBRARY_PATH, TEST_CLASS, PROPERTIES (|-separated).
string(REPLACE "|" ";" properties "${PROPERTIES}")
execute_process(
  COMMAND ${JAVA} -Xcheck:jni -Djava.awt.headless=true -Djava.library.path=${LIBRARY_PATH}
          ${properties} -jar ${CONSOLE} --disable-banner --disable-ansi-colors --details=tree
          --fail-if-no-tests --class-path ${CLASSPATH} --select-class ${TEST_CLASS}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
message("${output}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "JUnit reported failures (exit ${result})")
endif()
if(output MATCHES "WARNING")
  message(FATAL_ERROR "the JVM printed a warning")
endif()
