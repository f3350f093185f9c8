/*
 * Signals through empty files: create() makes or empties a marker, and exists() tests only the
 * name, so a leftover marker counts too.
 */
#include "Handshake.h"

#include <windows.h>

bool Handshake::create(const std::string& marker) const {
  HANDLE file = CreateFileA(path(marker).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

bool Handshake::exists(const std::string& marker) const {
  return GetFileAttributesA(path(marker).c_str()) != INVALID_FILE_ATTRIBUTES;
}
