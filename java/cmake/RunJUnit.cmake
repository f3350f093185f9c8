# Runs one JUnit 5 test class in a JVM with -Xcheck:jni; fails when a test fails or when the
# JVM printed a warning, which is how -Xcheck:jni reports misuse of JNI that it tolerates.
# Warnings raised inside the JDK's own native methods (their first frame names a JDK module,
# "java.desktop@17/...", as the font rasteriser's do) are the JDK's business and let through.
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

string(REPLACE ";" "," flat "${output}")
string(REGEX MATCHALL "WARNING[^\n]*\n?[^\n]*" warnings "${flat}")
foreach(warning IN LISTS warnings)
  if(NOT warning MATCHES "^WARNING in native method:[^\n]*\n\tat [^ (]+\\([a-z][a-z0-9.]*@[^/]+/")
    message(FATAL_ERROR "the JVM printed a warning:\n${warning}")
  endif()
endforeach()
