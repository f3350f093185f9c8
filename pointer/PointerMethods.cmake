# The JNI methods of herdbridge with their argument bytes (stdcall decoration), for every
# build of the library.
set(POINTER_METHODS Init:8 Quit:8 DeviceName:12 PollEvent:12)
