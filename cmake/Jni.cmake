# Locates the JDK's jni.h. The platform companion header comes from the JDK on Linux
# and from runtime/windows/jni on Windows, where a Linux JDK has none.
set(JNI_HOME "" CACHE PATH "JDK whose include/jni.h the libraries compile against")
if(NOT JNI_HOME)
  if(DEFINED ENV{JAVA_HOME} AND EXISTS "$ENV{JAVA_HOME}/include/jni.h")
    set(JNI_HOME "$ENV{JAVA_HOME}")
  else()
    find_program(JAVAC_EXECUTABLE javac NO_CMAKE_FIND_ROOT_PATH)
    if(JAVAC_EXECUTABLE)
      get_filename_component(javac_real "${JAVAC_EXECUTABLE}" REALPATH)
      get_filename_component(JNI_HOME "${javac_real}/../.." ABSOLUTE)
    endif()
  endif()
endif()
if(NOT EXISTS "${JNI_HOME}/include/jni.h")
  message(FATAL_ERROR "jni.h not found: install a JDK (openjdk-17-jdk-headless) or set JNI_HOME")
endif()

add_library(jni_headers INTERFACE)
if(WIN32)
  target_include_directories(jni_headers SYSTEM INTERFACE
    "${JNI_HOME}/include" "${PROJECT_SOURCE_DIR}/runtime/windows/jni")
else()
  target_include_directories(jni_headers SYSTEM INTERFACE
    "${JNI_HOME}/include" "${JNI_HOME}/include/linux")
endif()
