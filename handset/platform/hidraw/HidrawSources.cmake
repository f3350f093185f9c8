# The HID device layer of the Linux handset libraries, over hidraw.
set(HIDRAW_DEVICE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/HidDeviceHidraw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HidrawListing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OutputReportLengths.cpp)
