# Runs one JUnit 5 test class in a JVM with -Xcheck:jni and native access granted to the class
# path; fails when a test fails or when the JVM printed a warning (see JvmWarnings.cmake).
# Skipped, with a message, when the JVM is not installed.
# Arguments: JAVA, CONSOLE, CLASSPATH, LIBRARY_PATH, TEST_CLASS, PROPERTIES (|-separated).
# The environment's HERD_JUNIT_JVM_OPTIONS (space-separated) go to this JVM only, not to the
# JVMs its tests start.
include(${CMAKE_CURRENT_LIST_DIR}/JvmWarnings.cmake)
herd_skip_without_jvm("${JAVA}")
string(REPLACE "|" ";" properties "${PROPERTIES}")
separate_arguments(jvm_options UNIX_COMMAND "$ENV{HERD_JUNIT_JVM_OPTIONS}")
execute_process(
  COMMAND ${JAVA} -Xcheck:jni --enable-native-access=ALL-UNNAMED -Djava.awt.headless=true ${jvm_options}
          -Djava.library.path=${LIBRARY_PATH}
          ${properties} -jar ${CONSOLE} --disable-banner --disable-ansi-colors --details=tree
          --fail-if-no-tests --class-path ${CLASSPATH} --select-class ${TEST_CLASS}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
message("${output}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "JUnit reported failures (exit ${result})")
endif()
herd_fail_on_jvm_warnings("${output}")
