# herd_fail_on_jvm_warnings(<output>): fails the script when a JVM's output holds a warning:
# -Xcheck:jni's reports of JNI misuse that it tolerates, and since Java 24 the warning about a
# restricted method (System.loadLibrary) called without native access. Warnings raised inside
# the JDK's own native methods (their first frame names a JDK module, "java.desktop@17/...", as
# the font rasteriser's do) are the JDK's business and let through.
function(herd_fail_on_jvm_warnings output)
  string(REPLACE ";" "," flat "${output}")
  string(REGEX MATCHALL "WARNING[^\n]*\n?[^\n]*" warnings "${flat}")
  foreach(warning IN LISTS warnings)
    if(NOT warning MATCHES "^WARNING in native method:[^\n]*\n\tat [^ (]+\\([a-z][a-z0-9.]*@[^/]+/")
      message(FATAL_ERROR "the JVM printed a warning:\n${warning}")
    endif()
  endforeach()
endfunction()

# herd_skip_without_jvm(<java>): ends the script with a message that the test is skipped when
# the JVM is not installed (CTest's SKIP_REGULAR_EXPRESSION matches the message).
macro(herd_skip_without_jvm java)
  if(NOT EXISTS "${java}")
    message("SKIPPED: ${java} is not installed; this run on that Java version is skipped")
    return()
  endif()
endmacro()
