# The evdev driver of the Linux pointer library.
set(EVDEV_DRIVER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/EvdevDriver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EvdevDevices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EvdevProbe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EvdevBatch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EvdevNaming.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EvdevReading.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EvdevTranslation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EvdevButtons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EvdevQueue.cpp)
# The pieces other libraries that open event devices share with the driver: node names,
# capabilities, the slot's set-up and its buttons, naming and input batches.
set(EVDEV_SHARED_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/EvdevProbe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EvdevBatch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EvdevNaming.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EvdevButtons.cpp)
# The kernel's answers to their evdev requests (EvdevControl.h), for the builds over real nodes.
get_filename_component(EVDEV_CONTROL_LINUX_SOURCE ${CMAKE_CURRENT_LIST_DIR}/../platform/linux/EvdevControlLinux.cpp
                       ABSOLUTE)
