#include "Handshake.h"

#include <windows.h>

std::string Handshake::marker(const char* name, int round) const {
  return directory_ + "\\" + name + std::to_string(round);
}

bool Handshake::signalReady(int round) const {
  HANDLE file = CreateFileA(marker("ready", round).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

bool Handshake::inputSent(int round) const {
  return GetFileAttributesA(marker("done", round).c_str()) != INVALID_FILE_ATTRIBUTES;
}
