# The HID platform of the Linux handset libraries: the HID link's operations over hidraw.
set(HIDRAW_PLATFORM_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/HidrawSetupApi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HidrawFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HidrawIo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HidrawObjects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HidrawListing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OutputReportLengths.cpp)
