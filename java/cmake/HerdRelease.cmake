# The release's metadata for the Java side: the generated gesture.Version source and the
# manifests and legal files of the jars. The version comes from the top-level project().

set(HERD_JAVA_VERSION_SOURCE ${PROJECT_BINARY_DIR}/java-generated/gesture/Version.java)
configure_file(${CMAKE_CURRENT_LIST_DIR}/../src/gesture/Version.java.in ${HERD_JAVA_VERSION_SOURCE} @ONLY)
set(HERD_LEGAL_FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/NOTICE)
set(HERD_JAVADOC_OVERVIEW ${CMAKE_CURRENT_LIST_DIR}/../doc/overview.html)

# herd_write_manifest(<file> [<extra line>...]): a jar manifest with the release's
# Implementation-Title, -Version and -Vendor, then the extra lines ("Name: value").
function(herd_write_manifest file)
  set(text "Implementation-Title: ${HERD_TITLE}\nImplementation-Version: ${PROJECT_VERSION}\n")
  string(APPEND text "Implementation-Vendor: ${HERD_VENDOR}\n")
  foreach(line IN LISTS ARGN)
    string(APPEND text "${line}\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()
