# The JNI methods of herdinput with their argument bytes (stdcall decoration), for every
# build of the library.
set(HERDINPUT_METHODS start:8 collect:20 wake:8 stop:8 name:12 path:12 serial:12)
