#include "VirtualJni.h"

void throwIllegalArgument(JNIEnv* env, const std::string& message) {
  jclass type = env->FindClass("java/lang/IllegalArgumentException");
  if (type != nullptr) {
    env->ThrowNew(type, message.c_str());
    env->DeleteLocalRef(type);
  }
}

std::string fromJava(JNIEnv* env, jstring text) {
  if (text == nullptr) return std::string();
  const char* chars = env->GetStringUTFChars(text, nullptr);
  if (chars == nullptr) return std::string();
  std::string result(chars);
  env->ReleaseStringUTFChars(text, chars);
  return result;
}

std::string toAnsiCodePage(JNIEnv* env, jstring text) {
  if (text == nullptr) return std::string();
  const jsize length = env->GetStringLength(text);
  const jchar* units = env->GetStringChars(text, nullptr);
  if (units == nullptr) return std::string();
  std::string result;
  for (jsize i = 0; i < length; ++i) {
    result += units[i] < 0x100 ? static_cast<char>(units[i]) : '?';
  }
  env->ReleaseStringChars(text, units);
  return result;
}

jobjectArray toJavaStrings(JNIEnv* env, const std::vector<std::string>& texts) {
  jclass stringClass = env->FindClass("java/lang/String");
  if (stringClass == nullptr) return nullptr;
  jobjectArray array = env->NewObjectArray(static_cast<jsize>(texts.size()), stringClass, nullptr);
  env->DeleteLocalRef(stringClass);
  if (array == nullptr) return nullptr;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    jstring text = env->NewStringUTF(texts[i].c_str());
    if (text == nullptr) return nullptr;
    env->SetObjectArrayElement(array, static_cast<jsize>(i), text);
    env->DeleteLocalRef(text);
    if (env->ExceptionCheck()) return nullptr;
  }
  return array;
}
