# The JNI methods of a handset library in source order, with their argument bytes (stdcall
# decoration), for every build of the two libraries.
set(HANDSET_METHODS
  init:8 connect:8 disconnect:8 x:8 y:8 z:8 a:8 b:8 up:8 down:8 left:8 right:8
  one:8 two:8 minus:8 plus:8 home:8 vibrate:12 ir1x:8 ir1y:8 ir1s:8 ir2x:8 ir2y:8 ir2s:8)
