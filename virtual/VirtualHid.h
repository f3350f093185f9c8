// The virtual remotes of gesture.VirtualDevices, for the control files beside VirtualHid.cpp.
#ifndef VIRTUAL_VIRTUALHID_H
#define VIRTUAL_VIRTUALHID_H

#include <jni.h>

#include "SimWiimote.h"

// The remote Java knows by that number, or null with IllegalArgumentException thrown.
SimWiimote* remoteNumbered(JNIEnv* env, jint number);

#endif
