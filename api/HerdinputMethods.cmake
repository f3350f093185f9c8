# The JNI methods of herdinput with their argument bytes (stdcall decoration), for every
# build of the library: mice, then remotes (remotes/RemoteCore.h).
set(HERDINPUT_METHODS start:8 collect:20 wake:8 stop:8 waiting:8 streaming:8 name:12 path:12 serial:12)
set(HERDINPUT_REMOTE_METHODS list:8 open:16 latest:36 take:36 words:16 wake:16 setLeds:20 setRumble:20 close:16 release:16
    watchStart:8 watch:24 watchWake:16 watchStop:16)
