// FakeJniEnv's strings passed in and arrays of strings handed out: java/lang/String is the one
// class FindClass knows.
#include "FakeJniEnv.h"

void FakeJniEnv::fillStringFunctions() {
  table_.FindClass = &findClass;
  table_.NewObjectArray = &newObjectArray;
  table_.SetObjectArrayElement = &setObjectArrayElement;
  table_.DeleteLocalRef = &deleteLocalRef;
  table_.GetStringUTFChars = &getStringUTFChars;
  table_.ReleaseStringUTFChars = &releaseStringUTFChars;
}

// The handle is the address of the stored element, so it stays valid only while stringHandles_
// keeps its elements in place as it grows.
jstring FakeJniEnv::newString(const std::string& text) {
  stringHandles_.push_back(text);
  return reinterpret_cast<jstring>(&stringHandles_.back());
}

// Compares addresses, not text: a null or foreign handle is never dereferenced and gives nullptr,
// and two strings with equal text stay distinct.
const std::string* FakeJniEnv::findString(jstring string) const {
  for (const std::string& handle : stringHandles_) {
    if (reinterpret_cast<jstring>(const_cast<std::string*>(&handle)) == string) return &handle;
  }
  return nullptr;
}

std::vector<jobject>* FakeJniEnv::findArray(jobjectArray array) {
  for (std::vector<jobject>& known : arrays_) {
    if (reinterpret_cast<jobjectArray>(&known) == array) return &known;
  }
  return nullptr;
}

// Copies the texts out for a test to compare. A null element becomes "<null>", and an array that
// is not known gives an empty result, just as one of length 0 does.
std::vector<std::string> FakeJniEnv::stringArray(jobjectArray array) const {
  std::vector<std::string> texts;
  for (const std::vector<jobject>& known : arrays_) {
    if (reinterpret_cast<jobjectArray>(const_cast<std::vector<jobject>*>(&known)) != array) continue;
    for (jobject element : known) texts.push_back(element != nullptr ? text(static_cast<jstring>(element)) : "<null>");
  }
  return texts;
}

jclass JNICALL FakeJniEnv::findClass(JNIEnv* env, const char* name) {
  FakeJniEnv& self = from(env);
  self.count("FindClass");
  if (name == nullptr || std::string(name) != "java/lang/String") {
    self.note(std::string("FindClass of a class this environment does not have: ") + (name ? name : "null"));
    return nullptr;
  }
  // The address of stringClass_ serves as the class handle; newObjectArray accepts no other.
  return reinterpret_cast<jclass>(&self.stringClass_);
}

jobjectArray JNICALL FakeJniEnv::newObjectArray(JNIEnv* env, jsize length, jclass type, jobject initial) {
  FakeJniEnv& self = from(env);
  self.count("NewObjectArray");
  // A negative length has to be refused before the cast below, where -1 would turn into a huge
  // size.
  if (type != reinterpret_cast<jclass>(&self.stringClass_) || length < 0) {
    self.note("NewObjectArray of another class than String, or of a negative length");
    return nullptr;
  }
  self.arrays_.emplace_back(static_cast<std::size_t>(length), initial);
  return reinterpret_cast<jobjectArray>(&self.arrays_.back());
}

void JNICALL FakeJniEnv::setObjectArrayElement(JNIEnv* env, jobjectArray array, jsize index, jobject value) {
  FakeJniEnv& self = from(env);
  self.count("SetObjectArrayElement");
  std::vector<jobject>* known = self.findArray(array);
  // The sign is tested before the cast, so an array of length 2 takes only the indexes 0 and 1.
  if (known == nullptr || index < 0 || static_cast<std::size_t>(index) >= known->size()) {
    self.note("SetObjectArrayElement outside an array of this environment");
    return;
  }
  (*known)[static_cast<std::size_t>(index)] = value;
}

// Only counted: strings and arrays stay stored, so stringArray can still read elements whose local
// references were deleted.
void JNICALL FakeJniEnv::deleteLocalRef(JNIEnv* env, jobject) { from(env).count("DeleteLocalRef"); }

const char* JNICALL FakeJniEnv::getStringUTFChars(JNIEnv* env, jstring string, jboolean* isCopy) {
  FakeJniEnv& self = from(env);
  self.count("GetStringUTFChars");
  const std::string* known = self.findString(string);
  if (known == nullptr) {
    self.note("GetStringUTFChars of an unknown string");
    return nullptr;
  }
  // The pointer returned leads into the stored string itself, hence no copy, and
  // releaseStringUTFChars has nothing to free.
  if (isCopy != nullptr) *isCopy = JNI_FALSE;
  return known->c_str();
}

void JNICALL FakeJniEnv::releaseStringUTFChars(JNIEnv* env, jstring, const char*) {
  from(env).count("ReleaseStringUTFChars");
}
