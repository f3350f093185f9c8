# GoogleTest for the test programs: the host's installed libraries (libgtest-dev), or in a
# cross build its sources, which the same package ships in /usr/src/googletest, compiled with
# the cross compiler.
if(CMAKE_CROSSCOMPILING)
  set(HERD_GOOGLETEST_SOURCE_DIR /usr/src/googletest/googletest CACHE PATH
      "GoogleTest's sources, built for the target of a cross build")
  if(NOT EXISTS "${HERD_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt")
    message(FATAL_ERROR "GoogleTest sources not found in ${HERD_GOOGLETEST_SOURCE_DIR}: install libgtest-dev")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  # GoogleTest defines GTest::gtest and GTest::gtest_main itself.
  add_subdirectory(${HERD_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
  find_package(GTest REQUIRED)
endif()
