// What the system tells about a remote's device beyond the HID layer. One file per platform.
#ifndef API_REMOTES_REMOTEHOST_H
#define API_REMOTES_REMOTEHOST_H

// The system's own Wii Remote driver is bound to the device (Linux: hid-wiimote).
bool remoteKernelDriverBound(const char* path);
// This process holds the device open already, through another library (the handset ones).
bool remoteHeldByProcess(const char* path);

#endif
