// The exports of both handset libraries as tables of function pointers, so that one test
// runs against gesture_Handset and gesture_Handset2 alike.
#ifndef TESTS_HANDSET_HANDSETLIBRARIES_H
#define TESTS_HANDSET_HANDSETLIBRARIES_H

#include <jni.h>

#include <ostream>

// Declares the JNI functions of a library class by pasting its name into each symbol, then gathers
// their addresses into one record per library, so that a test calls through a record and names no
// library itself. The declarations must agree with the definitions, because with C linkage the
// linker compares names only and a wrong return or argument type would go unnoticed. The records
// are filled by position, so the member order of the struct and the initialiser order in the
// second macro have to change together.
#define HANDSET_TEST_DECLARE(cls)                                              \
  extern "C" {                                                                 \
  jboolean JNICALL Java_##cls##_init(JNIEnv*, jclass);                         \
  jboolean JNICALL Java_##cls##_connect(JNIEnv*, jclass);                      \
  jboolean JNICALL Java_##cls##_disconnect(JNIEnv*, jclass);                   \
  jfloat JNICALL Java_##cls##_x(JNIEnv*, jclass);                              \
  jfloat JNICALL Java_##cls##_y(JNIEnv*, jclass);                              \
  jfloat JNICALL Java_##cls##_z(JNIEnv*, jclass);                              \
  jboolean JNICALL Java_##cls##_a(JNIEnv*, jclass);                            \
  jboolean JNICALL Java_##cls##_b(JNIEnv*, jclass);                            \
  jboolean JNICALL Java_##cls##_up(JNIEnv*, jclass);                           \
  jboolean JNICALL Java_##cls##_down(JNIEnv*, jclass);                         \
  jboolean JNICALL Java_##cls##_left(JNIEnv*, jclass);                         \
  jboolean JNICALL Java_##cls##_right(JNIEnv*, jclass);                        \
  jboolean JNICALL Java_##cls##_one(JNIEnv*, jclass);                          \
  jboolean JNICALL Java_##cls##_two(JNIEnv*, jclass);                          \
  jboolean JNICALL Java_##cls##_minus(JNIEnv*, jclass);                        \
  jboolean JNICALL Java_##cls##_plus(JNIEnv*, jclass);                         \
  jboolean JNICALL Java_##cls##_home(JNIEnv*, jclass);                         \
  jboolean JNICALL Java_##cls##_vibrate(JNIEnv*, jclass, jboolean);            \
  jfloat JNICALL Java_##cls##_ir1x(JNIEnv*, jclass);                           \
  jfloat JNICALL Java_##cls##_ir1y(JNIEnv*, jclass);                           \
  jint JNICALL Java_##cls##_ir1s(JNIEnv*, jclass);                             \
  jfloat JNICALL Java_##cls##_ir2x(JNIEnv*, jclass);                           \
  jfloat JNICALL Java_##cls##_ir2y(JNIEnv*, jclass);                           \
  jint JNICALL Java_##cls##_ir2s(JNIEnv*, jclass);                             \
  }

// With gesture_Handset the first declaration becomes Java_gesture_Handset_init, the name under
// which JNI looks for the native method init of class gesture.Handset.
HANDSET_TEST_DECLARE(gesture_Handset)
HANDSET_TEST_DECLARE(gesture_Handset2)

struct HandsetLibrary {
  using Flag = jboolean(JNICALL*)(JNIEnv*, jclass);
  using Value = jfloat(JNICALL*)(JNIEnv*, jclass);
  using Size = jint(JNICALL*)(JNIEnv*, jclass);

  const char* name;
  // Equals the record's position in handsetLibraries, 0 or 1; keep the two in step when a library
  // is added.
  int index;
  Flag init, connect, disconnect;
  Value x, y, z;
  // These share one type with init, connect and disconnect, so the compiler cannot notice two of
  // them trading places.
  Flag a, b, up, down, left, right, one, two, minus, plus, home;
  jboolean(JNICALL* vibrate)(JNIEnv*, jclass, jboolean);
  Value ir1x, ir1y;
  Size ir1s;
  Value ir2x, ir2y;
  Size ir2s;
};

// Pass the class token itself: # and ## use the argument unexpanded, for the name string as well
// as the symbols.
#define HANDSET_TEST_LIBRARY(cls, index)                                                                     \
  HandsetLibrary {                                                                                           \
    #cls, index, Java_##cls##_init, Java_##cls##_connect, Java_##cls##_disconnect, Java_##cls##_x,           \
        Java_##cls##_y, Java_##cls##_z, Java_##cls##_a, Java_##cls##_b, Java_##cls##_up, Java_##cls##_down,  \
        Java_##cls##_left, Java_##cls##_right, Java_##cls##_one, Java_##cls##_two, Java_##cls##_minus,       \
        Java_##cls##_plus, Java_##cls##_home, Java_##cls##_vibrate, Java_##cls##_ir1x, Java_##cls##_ir1y,    \
        Java_##cls##_ir1s, Java_##cls##_ir2x, Java_##cls##_ir2y, Java_##cls##_ir2s                           \
  }

// Being inline, the table is one object for all sources that include this header; const alone
// would give each its own copy.
inline const HandsetLibrary handsetLibraries[] = {
    HANDSET_TEST_LIBRARY(gesture_Handset, 0),
    HANDSET_TEST_LIBRARY(gesture_Handset2, 1),
};

// GoogleTest finds this through the argument's type and prints the name in failure messages
// instead of the record's raw bytes.
inline void PrintTo(const HandsetLibrary& library, std::ostream* out) { *out << library.name; }

#endif
