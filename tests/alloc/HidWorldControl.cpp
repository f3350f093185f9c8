/*
 * Sets up and changes the simulated HID bus through its single instance; plugExtension acts on the
 * bus's remote, so startStreamingRemote has to run first.
 */
#include "SimHidBus.h"
#include "WorldControl.h"

void startStreamingRemote() {
  SimHidBus& bus = SimHidBus::instance();
  bus.reset();
  SimWiimote& remote = bus.addRemote();
  remote.setButtons(WiiButtonA);
  remote.setDot(0, 512, 384, 3);
  remote.setDot(1, 100, 700, 1);
}

void plugExtension() { SimHidBus::instance().remote().plugExtension(); }

void holdHidInput(bool held) { SimHidBus::instance().holdInput(held); }

int openHidResources() {
  SimResources open = SimHidBus::instance().outstanding();
  return open.devices + open.events + open.lists + open.buffers;
}
