/*
 * Builds a JNI function table whose entries first all record a forbidden call, then puts working
 * functions over the few entries a library under test may use. Every handle given out (object,
 * class, field ID, string, direct buffer) is the address of an element in a deque, which push_back
 * never moves. A handle coming back is compared with those addresses before anything is read
 * through it, so a stray one ends as a line in problems() and not as a bad access. The JNI
 * functions are static and find their instance through the table's first reserved entry; what they
 * store is read back by the query methods.
 */
#include "FakeJniEnv.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Counts the reserved entries at the head of the table too, so a slot number in a message is the
// index from the table's start.
constexpr std::size_t slotCount = sizeof(JNINativeInterface_) / sizeof(void*);
static_assert(sizeof(JNINativeInterface_) % sizeof(void*) == 0, "a table of pointers");

using TrapFunction = void* (*)(JNIEnv*);
static_assert(sizeof(TrapFunction) == sizeof(void*), "function pointers fill one slot");

// The entries have many different function pointer types, so the pointer's bytes are copied in
// instead of being assigned through a type that does not match.
void storeSlot(JNINativeInterface_& table, std::size_t slot, TrapFunction function) {
  std::memcpy(reinterpret_cast<char*>(&table) + slot * sizeof(void*), &function,
              sizeof function);
}

}  // namespace

// One trap per table entry, so that it knows which entry was called. Every JNI function
// takes the environment first, which is all the trap reads.
template <std::size_t Slot>
struct FakeJniTrap {
  // The template stands outside the unnamed namespaces because the header befriends it by this
  // name, and from() and note() are private.
  static void* trap(JNIEnv* env) {
    std::string message = "forbidden JNI call: slot " + std::to_string(Slot);
    // Printed before the exit below, where problems() would be lost with the process.
    std::fprintf(stderr, "%s\n", message.c_str());
#if defined(_WIN32) && !defined(_WIN64)
    std::_Exit(3);
#endif
    FakeJniEnv::from(env).note(message);
    return nullptr;
  }
};

namespace {

template <std::size_t... Slots>
void fillTraps(JNINativeInterface_& table, std::index_sequence<Slots...>) {
  (storeSlot(table, Slots, &FakeJniTrap<Slots>::trap), ...);
}

}  // namespace

FakeJniEnv::FakeJniEnv() {
  // The traps must go in first: they cover the whole table, the reserved entries included, and
  // would wipe out anything assigned earlier.
  fillTraps(table_, std::make_index_sequence<slotCount>());
  table_.reserved0 = this;
  table_.reserved1 = nullptr;
  table_.reserved2 = nullptr;
  table_.reserved3 = nullptr;
  table_.GetObjectClass = &getObjectClass;
  table_.GetFieldID = &getFieldID;
  table_.SetIntField = &setIntField;
  table_.NewStringUTF = &newStringUTF;
  table_.GetDirectBufferAddress = &getDirectBufferAddress;
  table_.GetDirectBufferCapacity = &getDirectBufferCapacity;
  fillStringFunctions();
  env_.functions = &table_;
}

const std::vector<std::string>& FakeJniEnv::eventFields() {
  static const std::vector<std::string> names = {"type",  "device", "item",
                                                 "value", "minval", "maxval"};
  return names;
}

// Each call makes a class of its own, even for an equal list of fields. A field ID got through one
// object is therefore refused by setIntField for another.
jobject FakeJniEnv::newObject(const std::vector<std::string>& intFields) {
  classes_.push_back(FakeClass{intFields});
  objects_.push_back(FakeObject{&classes_.back(), {}, {}});
  return reinterpret_cast<jobject>(&objects_.back());
}

// An unknown object and a field never stored both give nullopt; a stored 0 comes back as 0.
std::optional<int> FakeJniEnv::intField(jobject object, const std::string& name) const {
  const FakeObject* found = findObject(object);
  if (found == nullptr) return std::nullopt;
  auto value = found->values.find(name);
  if (value == found->values.end()) return std::nullopt;
  return value->second;
}

// A field stored twice is listed twice here, while intField gives only its last value.
std::vector<std::string> FakeJniEnv::writtenFields(jobject object) const {
  const FakeObject* found = findObject(object);
  return found == nullptr ? std::vector<std::string>() : found->written;
}

std::string FakeJniEnv::text(jstring string) const {
  for (const std::string& handle : stringHandles_) {
    if (reinterpret_cast<jstring>(const_cast<std::string*>(&handle)) == string) return handle;
  }
  return "<not a string of this environment>";
}

int FakeJniEnv::calls(const std::string& function) const {
  auto found = calls_.find(function);
  return found == calls_.end() ? 0 : found->second;
}

// Steps from lead byte to lead byte. C3 A9 passes as a two-byte form and moves on by 2; C1 81
// fails, since its value 0x41 fits one byte. Surrogates such as ED A0 80 pass as three-byte forms,
// which is how modified UTF-8 writes characters above U+FFFF.
bool FakeJniEnv::isModifiedUtf8(const std::string& bytes) {
  const auto byteAt = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const auto isContinuation = [&](std::size_t i) {
    // The bounds test comes first, so a sequence cut off at the end of the text is refused without
    // reading past it.
    return i < bytes.size() && (byteAt(i) & 0xC0) == 0x80;
  };
  std::size_t i = 0;
  while (i < bytes.size()) {
    unsigned char lead = byteAt(i);
    if (lead == 0) return false;
    if (lead < 0x80) {
      i += 1;
    } else if ((lead & 0xE0) == 0xC0) {
      if (!isContinuation(i + 1)) return false;
      bool encodedNul = lead == 0xC0 && byteAt(i + 1) == 0x80;
      if (lead < 0xC2 && !encodedNul) return false;
      i += 2;
    } else if ((lead & 0xF0) == 0xE0) {
      if (!isContinuation(i + 1) || !isContinuation(i + 2)) return false;
      // E0 A0 80 is U+0800, the first value that needs three bytes.
      if (lead == 0xE0 && byteAt(i + 1) < 0xA0) return false;  // overlong
      i += 3;
    } else {
      // Reached by a continuation byte with no lead before it and by leads from F0 up.
      return false;
    }
  }
  return true;
}

FakeJniEnv& FakeJniEnv::from(JNIEnv* env) {
  return *static_cast<FakeJniEnv*>(env->functions->reserved0);
}

const FakeJniEnv::FakeObject* FakeJniEnv::findObject(jobject object) const {
  for (const FakeObject& candidate : objects_) {
    if (reinterpret_cast<jobject>(const_cast<FakeObject*>(&candidate)) == object) {
      return &candidate;
    }
  }
  return nullptr;
}

FakeJniEnv::FakeObject* FakeJniEnv::findObject(jobject object) {
  // as_const picks the const overload; without it this function would call itself without end.
  return const_cast<FakeObject*>(std::as_const(*this).findObject(object));
}

jclass JNICALL FakeJniEnv::getObjectClass(JNIEnv* env, jobject object) {
  FakeJniEnv& self = from(env);
  self.count("GetObjectClass");
  if (!self.pendingException_.empty()) self.note("GetObjectClass with an exception pending");
  // The forced failure is counted but leaves no exception pending and no problem noted.
  if (self.failGetObjectClass_) return nullptr;
  const FakeObject* found = self.findObject(object);
  if (found == nullptr) {
    self.note("GetObjectClass of an unknown object");
    return nullptr;
  }
  return reinterpret_cast<jclass>(const_cast<FakeClass*>(found->type));
}

jfieldID JNICALL FakeJniEnv::getFieldID(JNIEnv* env, jclass type, const char* name,
                                        const char* signature) {
  FakeJniEnv& self = from(env);
  self.count("GetFieldID");
  if (!self.pendingException_.empty()) self.note("GetFieldID with an exception pending");
  if (type == nullptr || name == nullptr || signature == nullptr) {
    self.note("GetFieldID with a null argument");
    return nullptr;
  }
  const FakeClass* owner = nullptr;
  for (const FakeClass& candidate : self.classes_) {
    if (reinterpret_cast<jclass>(const_cast<FakeClass*>(&candidate)) == type) owner = &candidate;
  }
  if (owner == nullptr) {
    self.note("GetFieldID of an unknown class");
    return nullptr;
  }
  bool declared = false;
  for (const std::string& field : owner->intFields) declared = declared || field == name;
  // A missing field is an ordinary Java error, so it leaves an exception pending instead of a
  // problem. A problem follows only if the library goes on to a call that checks for one.
  if (!declared || std::strcmp(signature, "I") != 0) {
    self.pendingException_ = std::string("java.lang.NoSuchFieldError: ") + name;
    return nullptr;
  }
  // Asking again for the same field of the same class gives the same ID.
  for (const FakeField& field : self.fields_) {
    if (field.owner == owner && field.name == name) {
      return reinterpret_cast<jfieldID>(const_cast<FakeField*>(&field));
    }
  }
  self.fields_.push_back(FakeField{owner, name});
  return reinterpret_cast<jfieldID>(&self.fields_.back());
}

void JNICALL FakeJniEnv::setIntField(JNIEnv* env, jobject object, jfieldID field, jint value) {
  FakeJniEnv& self = from(env);
  self.count("SetIntField");
  if (!self.pendingException_.empty()) self.note("SetIntField with an exception pending");
  FakeObject* target = self.findObject(object);
  const FakeField* known = nullptr;
  for (const FakeField& candidate : self.fields_) {
    if (reinterpret_cast<jfieldID>(const_cast<FakeField*>(&candidate)) == field) {
      known = &candidate;
    }
  }
  if (target == nullptr || known == nullptr || known->owner != target->type) {
    self.note("SetIntField with an unknown object or field");
    return;
  }
  target->values[known->name] = static_cast<int>(value);
  target->written.push_back(known->name);
}

// Only the address and capacity are kept, unchecked; the memory stays the caller's.
jobject FakeJniEnv::newDirectBuffer(void* address, jlong capacity) {
  directBuffers_.push_back(FakeDirectBuffer{address, capacity});
  return reinterpret_cast<jobject>(&directBuffers_.back());
}

const FakeJniEnv::FakeDirectBuffer* FakeJniEnv::directBuffer(jobject buffer) {
  for (const FakeDirectBuffer& known : directBuffers_) {
    if (reinterpret_cast<jobject>(const_cast<FakeDirectBuffer*>(&known)) == buffer) return &known;
  }
  return nullptr;
}

void* JNICALL FakeJniEnv::getDirectBufferAddress(JNIEnv* env, jobject buffer) {
  FakeJniEnv& self = from(env);
  self.count("GetDirectBufferAddress");
  const FakeDirectBuffer* known = self.directBuffer(buffer);
  if (known == nullptr) self.note("GetDirectBufferAddress with an object that is no direct buffer");
  return known != nullptr ? known->address : nullptr;
}

jlong JNICALL FakeJniEnv::getDirectBufferCapacity(JNIEnv* env, jobject buffer) {
  FakeJniEnv& self = from(env);
  self.count("GetDirectBufferCapacity");
  const FakeDirectBuffer* known = self.directBuffer(buffer);
  if (known == nullptr) self.note("GetDirectBufferCapacity with an object that is no direct buffer");
  return known != nullptr ? known->capacity : -1;
}

jstring JNICALL FakeJniEnv::newStringUTF(JNIEnv* env, const char* utf) {
  FakeJniEnv& self = from(env);
  self.count("NewStringUTF");
  if (!self.pendingException_.empty()) self.note("NewStringUTF with an exception pending");
  if (utf == nullptr) {
    self.note("NewStringUTF with null text");
    return nullptr;
  }
  std::string text(utf);
  if (!isModifiedUtf8(text)) self.note("NewStringUTF with text that is not modified UTF-8");
  // Malformed text is noted above but still stored. The second copy, in the deque, gives the
  // handle an address that stays put when the vector grows.
  self.strings_.push_back(text);
  self.stringHandles_.push_back(text);
  return reinterpret_cast<jstring>(&self.stringHandles_.back());
}
