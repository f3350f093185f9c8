# add_jni_module(<target> OUTPUT_NAME <name> CLASS <jni class prefix>
#                METHODS <method>:<argument bytes> ... [CLASS <prefix> METHODS ... ...]
#                SOURCES ... [DEFINES ...] [LIBRARIES ...] [WINDOWS_IMPORTS ...]
#                [WINDOWS_EXPORTS <C function> ...])
#
# Builds one JNI native library into DIST_DIR. Its exports are exactly the listed JNI
# methods, each CLASS group's under its own class, in the order given: on 32-bit Windows
# under their stdcall-decorated names (_Java_<class>_<m>@<bytes>), on 64-bit Windows
# undecorated, on Linux as plain symbols behind a version script; on Windows also the plain C
# functions of WINDOWS_EXPORTS, for other DLLs of the process to look up.
# Windows builds link no C runtime: runtime/windows supplies the entry point that runs
# static construction and destruction, and the memory primitives. Each DLL carries a version
# resource with the project's version (a resource adds no import).

set(HERD_LIBRARY_COMPILE_OPTIONS -fno-exceptions -fno-rtti -fno-threadsafe-statics)
if(WIN32)
  enable_language(RC)
  list(APPEND HERD_LIBRARY_COMPILE_OPTIONS -fno-asynchronous-unwind-tables -fno-stack-protector)
  add_library(windows_runtime OBJECT
    ${PROJECT_SOURCE_DIR}/runtime/windows/DllEntry.cpp
    ${PROJECT_SOURCE_DIR}/runtime/windows/Memory.cpp)
  target_compile_options(windows_runtime PRIVATE ${HERD_LIBRARY_COMPILE_OPTIONS})
  set_source_files_properties(${PROJECT_SOURCE_DIR}/runtime/windows/Memory.cpp PROPERTIES
    COMPILE_OPTIONS "-ffreestanding;-fno-builtin;-fno-tree-loop-distribute-patterns")
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(HERD_DLL_ENTRY "_runtimeDllEntry@12")
  else()
    set(HERD_DLL_ENTRY "runtimeDllEntry")
  endif()
endif()

function(add_jni_module target)
  # The CLASS and METHODS groups come out first, since cmake_parse_arguments keeps one of each.
  set(classes "")
  set(rest "")
  set(taking "")
  foreach(argument IN LISTS ARGN)
    if(argument STREQUAL "CLASS" OR argument STREQUAL "METHODS")
      set(taking ${argument})
    elseif(argument MATCHES "^(OUTPUT_NAME|SOURCES|DEFINES|LIBRARIES|WINDOWS_IMPORTS|WINDOWS_EXPORTS)$")
      set(taking "")
      list(APPEND rest ${argument})
    elseif(taking STREQUAL "CLASS")
      set(class ${argument})
      list(APPEND classes ${class})
      set(methods_${class} "")
    elseif(taking STREQUAL "METHODS")
      list(APPEND methods_${class} ${argument})
    else()
      list(APPEND rest ${argument})
    endif()
  endforeach()
  cmake_parse_arguments(ARG "" "OUTPUT_NAME" "SOURCES;DEFINES;LIBRARIES;WINDOWS_IMPORTS;WINDOWS_EXPORTS" ${rest})

  set(exports "")
  set(symbols "")
  foreach(class IN LISTS classes)
    foreach(entry IN LISTS methods_${class})
      string(REPLACE ":" ";" parts "${entry}")
      list(GET parts 0 method)
      list(GET parts 1 bytes)
      set(name "Java_${class}_${method}")
      if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
        string(APPEND exports "  _${name}@${bytes}=${name}@${bytes}\n")
      else()
        string(APPEND exports "  ${name}\n")
      endif()
      string(APPEND symbols "    ${name};\n")
    endforeach()
  endforeach()
  foreach(name IN LISTS ARG_WINDOWS_EXPORTS)
    string(APPEND exports "  ${name}\n")
  endforeach()

  add_library(${target} MODULE ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${ARG_OUTPUT_NAME}
    LIBRARY_OUTPUT_DIRECTORY ${DIST_DIR}
    RUNTIME_OUTPUT_DIRECTORY ${DIST_DIR})
  target_compile_definitions(${target} PRIVATE ${ARG_DEFINES})
  target_compile_options(${target} PRIVATE ${HERD_LIBRARY_COMPILE_OPTIONS})
  target_link_libraries(${target} PRIVATE jni_headers ${ARG_LIBRARIES})

  if(WIN32)
    set(def_file ${CMAKE_CURRENT_BINARY_DIR}/${ARG_OUTPUT_NAME}.def)
    file(WRITE ${def_file} "LIBRARY ${ARG_OUTPUT_NAME}.dll\nEXPORTS\n${exports}")
    set(version_resource ${CMAKE_CURRENT_BINARY_DIR}/${ARG_OUTPUT_NAME}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/VersionInfo.rc.in ${version_resource} @ONLY)
    set_target_properties(${target} PROPERTIES PREFIX "")
    target_sources(${target} PRIVATE ${def_file} ${version_resource} $<TARGET_OBJECTS:windows_runtime>)
    target_link_options(${target} PRIVATE
      -nostdlib -static-libgcc -s -Wl,--entry=${HERD_DLL_ENTRY} -Wl,--no-insert-timestamp)
    target_link_libraries(${target} PRIVATE ${ARG_WINDOWS_IMPORTS} kernel32 gcc)
  else()
    set(version_script ${CMAKE_CURRENT_BINARY_DIR}/${ARG_OUTPUT_NAME}.map)
    file(WRITE ${version_script} "{\n  global:\n${symbols}  local: *;\n};\n")
    set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden)
    target_link_options(${target} PRIVATE
      -Wl,--version-script=${version_script} -Wl,--no-undefined -static-libstdc++ -static-libgcc)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${version_script})
  endif()
endfunction()
