// A hand-made JNI environment for tests of native libraries without a Java VM.
//
//   FakeJniEnv jni;                       // one per test
//   JNIEnv* env = jni.env();              // pass to the exports under test
//   jobject event = jni.newObject(FakeJniEnv::eventFields());   // all six int fields
//   jobject partial = jni.newObject({"type", "device"});        // a class with only these
//   ... call Java_Herdpoint_PollEvent(env, nullptr, event) ...
//   jni.intField(event, "value");         // what SetIntField stored (std::nullopt if nothing)
//   jni.writtenFields(event);             // the field names in the order they were stored
//   jni.strings();                        // every NewStringUTF text, in call order
//   jni.text(someJstring);                // the text of one of those strings
//   jni.pendingException();               // set by a failed GetFieldID, never cleared
//   jni.failGetObjectClass(true);         // GetObjectClass returns null from now on
//   jni.problems();                       // empty unless the library misused JNI
//
// Only GetObjectClass, GetFieldID, SetIntField and NewStringUTF are filled in, and for the
// direct buffers of newDirectBuffer GetDirectBufferAddress and GetDirectBufferCapacity (counted
// by calls(), so that a library that must not use them can be checked); for arrays of strings
// (FakeJniStrings.cpp) FindClass of java/lang/String, NewObjectArray, SetObjectArrayElement,
// DeleteLocalRef, GetStringUTFChars and ReleaseStringUTFChars. Every other
// entry of the function table is a trap: it records "forbidden JNI call: slot N" (N is the
// entry's index in JNINativeInterface_) in problems() and prints it to stderr. On 32-bit
// Windows a trap cannot return (a stdcall callee pops arguments it does not know), so there
// it ends the process with status 3. problems() also lists misuse of the four permitted
// functions: unknown objects or field ids, calls while an exception is pending, null text,
// and text that is not valid modified UTF-8.
//
// Test code: it uses the C++ standard library, and builds with g++ and both mingw-w64
// compilers.
#ifndef TESTS_SUPPORT_FAKEJNIENV_H
#define TESTS_SUPPORT_FAKEJNIENV_H

#include <jni.h>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FakeJniEnv {
 public:
  FakeJniEnv();
  FakeJniEnv(const FakeJniEnv&) = delete;
  FakeJniEnv& operator=(const FakeJniEnv&) = delete;

  JNIEnv* env() { return &env_; }

  // The six int fields of the event object, in the order the library stores them.
  static const std::vector<std::string>& eventFields();

  // A new object of a new class that declares exactly these int fields (signature "I").
  jobject newObject(const std::vector<std::string>& intFields);

  std::optional<int> intField(jobject object, const std::string& name) const;

  // A direct buffer over the caller's memory, for GetDirectBufferAddress and
  // GetDirectBufferCapacity, which are filled in for it.
  jobject newDirectBuffer(void* address, jlong capacity);
  std::vector<std::string> writtenFields(jobject object) const;

  const std::vector<std::string>& strings() const { return strings_; }
  // A Java string to pass to the library, and the texts of an array of strings it made.
  jstring newString(const std::string& text);
  std::vector<std::string> stringArray(jobjectArray array) const;
  std::string text(jstring string) const;

  const std::string& pendingException() const { return pendingException_; }
  void clearException() { pendingException_.clear(); }

  void failGetObjectClass(bool fail) { failGetObjectClass_ = fail; }

  // How often each permitted function was called ("GetObjectClass", "GetFieldID", ...).
  int calls(const std::string& function) const;

  const std::vector<std::string>& problems() const { return problems_; }

  // True when the bytes are valid modified UTF-8 as JNI defines it: no NUL byte (U+0000 is
  // C0 80), only 1- to 3-byte forms, shortest form except for C0 80, no 4-byte forms.
  static bool isModifiedUtf8(const std::string& bytes);

 private:
  struct FakeClass {
    std::vector<std::string> intFields;
  };
  struct FakeField {
    const FakeClass* owner;
    std::string name;
  };
  struct FakeObject {
    const FakeClass* type;
    std::map<std::string, int> values;
    std::vector<std::string> written;
  };

  static FakeJniEnv& from(JNIEnv* env);
  static jclass JNICALL getObjectClass(JNIEnv* env, jobject object);
  static jfieldID JNICALL getFieldID(JNIEnv* env, jclass type, const char* name,
                                     const char* signature);
  static void JNICALL setIntField(JNIEnv* env, jobject object, jfieldID field, jint value);
  static jstring JNICALL newStringUTF(JNIEnv* env, const char* utf);
  static void* JNICALL getDirectBufferAddress(JNIEnv* env, jobject buffer);
  static jlong JNICALL getDirectBufferCapacity(JNIEnv* env, jobject buffer);

  static jclass JNICALL findClass(JNIEnv* env, const char* name);
  static jobjectArray JNICALL newObjectArray(JNIEnv* env, jsize length, jclass type, jobject initial);
  static void JNICALL setObjectArrayElement(JNIEnv* env, jobjectArray array, jsize index, jobject value);
  static void JNICALL deleteLocalRef(JNIEnv* env, jobject object);
  static const char* JNICALL getStringUTFChars(JNIEnv* env, jstring string, jboolean* isCopy);
  static void JNICALL releaseStringUTFChars(JNIEnv* env, jstring string, const char* chars);
  void fillStringFunctions();
  const std::string* findString(jstring string) const;
  std::vector<jobject>* findArray(jobjectArray array);
  std::deque<std::vector<jobject>> arrays_;
  char stringClass_ = 0;

  struct FakeDirectBuffer {
    void* address;
    jlong capacity;
  };
  const FakeDirectBuffer* directBuffer(jobject buffer);
  std::deque<FakeDirectBuffer> directBuffers_;

  const FakeObject* findObject(jobject object) const;
  FakeObject* findObject(jobject object);
  void note(const std::string& problem) { problems_.push_back(problem); }
  void count(const std::string& function) { ++calls_[function]; }

  JNINativeInterface_ table_;
  JNIEnv env_;
  std::deque<FakeClass> classes_;
  std::deque<FakeField> fields_;
  std::deque<FakeObject> objects_;
  std::vector<std::string> strings_;
  std::deque<std::string> stringHandles_;  // stable addresses stand for jstring handles
  std::map<std::string, int> calls_;
  std::string pendingException_;
  std::vector<std::string> problems_;
  bool failGetObjectClass_ = false;

  template <std::size_t Slot>
  friend struct FakeJniTrap;
};

#endif
