# herd_sim_library(<name> SOURCES ... INCLUDES ... USES ...): a simulator built twice from one
# list of sources. <name> is a static library that the unit tests and the fuzz targets build
# with their sanitizers; <name>_plain is an object library that nothing instruments, for the
# virtual flavour, whose libraries a JVM loads (built only where one is used). USES names
# other simulators: <name> links them, <name>_plain takes the usage requirements of their
# _plain twins.
function(herd_sim_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;INCLUDES;USES" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  add_library(${name}_plain OBJECT EXCLUDE_FROM_ALL ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${ARG_INCLUDES})
  target_include_directories(${name}_plain PUBLIC ${ARG_INCLUDES})
  foreach(used IN LISTS ARG_USES)
    target_link_libraries(${name} PUBLIC ${used})
    target_link_libraries(${name}_plain PUBLIC ${used}_plain)
  endforeach()
endfunction()
