# Compiling Java sources and running Java programs from the build, with the JDK's own tools.

find_package(Java 11 REQUIRED COMPONENTS Runtime Development)
include(${CMAKE_CURRENT_LIST_DIR}/HerdRelease.cmake)

# herd_compile_java(<target> SOURCES <files> [CLASSPATH <entries>] [MODULE_PATH <entries>]
#                   [DEPENDS <targets or files>] [RELEASE <version>] [DOCLINT])
# Compiles the sources into one class directory, warnings as errors; with DOCLINT the Javadoc
# comments are checked too (a missing or incomplete one is an error). The target's properties
# CLASSES_DIR and STAMP name the directory and the file that changes with each compilation.
function(herd_compile_java target)
  cmake_parse_arguments(ARG "DOCLINT" "RELEASE" "SOURCES;CLASSPATH;MODULE_PATH;DEPENDS" ${ARGN})
  if(NOT ARG_RELEASE)
    set(ARG_RELEASE 17)
  endif()
  set(classes ${CMAKE_CURRENT_BINARY_DIR}/${target}-classes)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.stamp)
  set(doclint_option "")
  if(ARG_DOCLINT)
    set(doclint_option -Xdoclint:all/protected)
  endif()
  set(classpath_option "")
  if(ARG_CLASSPATH)
    string(JOIN ":" classpath ${ARG_CLASSPATH})
    set(classpath_option -classpath ${classpath})
  endif()
  if(ARG_MODULE_PATH)
    string(JOIN ":" module_path ${ARG_MODULE_PATH})
    list(APPEND classpath_option --module-path ${module_path})
  endif()
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${classes}
    COMMAND ${Java_JAVAC_EXECUTABLE} --release ${ARG_RELEASE} -Xlint:all -Werror -encoding UTF-8
            ${doclint_option} -d ${classes} ${classpath_option} ${ARG_SOURCES}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${ARG_SOURCES} ${ARG_DEPENDS}
    COMMENT "Compiling the Java classes of ${target}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${stamp})
  set_target_properties(${target} PROPERTIES CLASSES_DIR ${classes} STAMP ${stamp})
endfunction()

set(JUNIT_CONSOLE_JAR /usr/share/java/junit-platform-console-standalone.jar CACHE FILEPATH
    "The JUnit 5 console launcher (Debian package junit5)")

set(HERD_JAVA25_HOME /usr/lib/jvm/temurin-25-jdk-amd64 CACHE PATH
    "A Java 25 JDK: the JUnit suites and the demo run on it too (skipped with a message when absent)")
# The JVMs each JUnit suite runs on, as <test name prefix>:<java executable>; a function, since
# the callers' directories do not all see this file's variables.
function(herd_test_jvms result)
  set(${result} "java:${Java_JAVA_EXECUTABLE}" "java25:${HERD_JAVA25_HOME}/bin/java" PARENT_SCOPE)
endfunction()

# herd_add_junit_tests(CLASSES <target of herd_compile_java> TESTS <test classes>
#                      CLASSPATH <entries> LIBRARY_PATH <directory> [PROPERTIES <name=value>...]
#                      [HOST_ONLY])
# One CTest test per test class and JVM of herd_test_jvms (java.<class> on the build's JDK,
# java25.<class> on Java 25), each in a JVM of its own started with -Xcheck:jni, so every
# class begins with freshly loaded libraries. A test fails on any warning of -Xcheck:jni or
# about native access. HOST_ONLY labels the tests "host-only": they check files and metadata,
# not devices, so the kernel tests leave them out of the JUnit suite they run in the machine.
function(herd_add_junit_tests)
  cmake_parse_arguments(ARG "HOST_ONLY" "CLASSES;LIBRARY_PATH" "TESTS;CLASSPATH;PROPERTIES" ${ARGN})
  if(NOT EXISTS "${JUNIT_CONSOLE_JAR}")
    message(FATAL_ERROR "JUnit 5 console launcher not found: install junit5 or set JUNIT_CONSOLE_JAR")
  endif()
  get_target_property(classes ${ARG_CLASSES} CLASSES_DIR)
  string(JOIN ":" classpath ${classes} ${ARG_CLASSPATH})
  set(properties "")
  foreach(property IN LISTS ARG_PROPERTIES)
    list(APPEND properties "-D${property}")
  endforeach()
  string(REPLACE ";" "|" properties "${properties}")
  herd_test_jvms(jvms)
  foreach(jvm IN LISTS jvms)
    string(REGEX REPLACE ":.*" "" prefix "${jvm}")
    string(REGEX REPLACE "^[^:]*:" "" java "${jvm}")
    foreach(test_class IN LISTS ARG_TESTS)
      add_test(NAME ${prefix}.${test_class}
        COMMAND ${CMAKE_COMMAND}
          -DJAVA=${java} -DCONSOLE=${JUNIT_CONSOLE_JAR} -DCLASSPATH=${classpath}
          -DLIBRARY_PATH=${ARG_LIBRARY_PATH} -DTEST_CLASS=${test_class} -DPROPERTIES=${properties}
          -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/RunJUnit.cmake)
      set_tests_properties(${prefix}.${test_class} PROPERTIES SKIP_REGULAR_EXPRESSION "SKIPPED: [^\n]* is not installed")
      if(ARG_HOST_ONLY)
        set_tests_properties(${prefix}.${test_class} PROPERTIES LABELS host-only)
      endif()
    endforeach()
  endforeach()
endfunction()

# herd_add_jar_run(<name> JAR <jar> LIBRARY_PATH <directory> [ARGUMENTS ...] [DEPENDS ...]):
# the executable jar run as a user runs it, once per JVM of herd_test_jvms (<name>.<prefix>);
# fails on an error exit or a JVM warning. An argument @PREFIX@ is replaced by the prefix.
function(herd_add_jar_run name)
  cmake_parse_arguments(ARG "" "JAR;LIBRARY_PATH" "ARGUMENTS" ${ARGN})
  herd_test_jvms(jvms)
  foreach(jvm IN LISTS jvms)
    string(REGEX REPLACE ":.*" "" prefix "${jvm}")
    string(REGEX REPLACE "^[^:]*:" "" java "${jvm}")
    string(REPLACE ";" "|" arguments "${ARG_ARGUMENTS}")
    string(REPLACE "@PREFIX@" "${prefix}" arguments "${arguments}")
    add_test(NAME ${name}.${prefix}
      COMMAND ${CMAKE_COMMAND} -DJAVA=${java} -DJAR=${ARG_JAR} -DLIBRARY_PATH=${ARG_LIBRARY_PATH}
        -DARGUMENTS=${arguments} -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/RunJar.cmake)
    set_tests_properties(${name}.${prefix} PROPERTIES SKIP_REGULAR_EXPRESSION "SKIPPED: [^\n]* is not installed")
  endforeach()
endfunction()

# herd_use_java_outputs(): the Java build's class directories and jars in variables of the
# caller's scope, as the targets that make them carry them: HERD_JAVA_CLASSES and
# HERD_JAVA_CLASSES_STAMP (herd_java_classes), HERD_JAR and HERD_HERDPOINT_JAR (herd_jar), and
# once virtual/ has made them HERD_VIRTUAL_CLASSES and HERD_VIRTUAL_CLASSES_STAMP
# (herd_virtual_classes), HERD_VIRTUAL_JAR and HERD_TESTING_JAR (herd_virtual_jar).
macro(herd_use_java_outputs)
  get_target_property(HERD_JAVA_CLASSES herd_java_classes CLASSES_DIR)
  get_target_property(HERD_JAVA_CLASSES_STAMP herd_java_classes STAMP)
  get_target_property(HERD_JAR herd_jar JAR_FILE)
  get_target_property(HERD_HERDPOINT_JAR herd_jar HERDPOINT_JAR_FILE)
  if(TARGET herd_virtual_jar)
    get_target_property(HERD_VIRTUAL_CLASSES herd_virtual_classes CLASSES_DIR)
    get_target_property(HERD_VIRTUAL_CLASSES_STAMP herd_virtual_classes STAMP)
    get_target_property(HERD_VIRTUAL_JAR herd_virtual_jar VIRTUAL_JAR_FILE)
    get_target_property(HERD_TESTING_JAR herd_virtual_jar TESTING_JAR_FILE)
  endif()
endmacro()
