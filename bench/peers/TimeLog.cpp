#include "TimeLog.h"

#include <cstdio>

bool TimeLog::write(const std::string& path) const {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  // x86-64 is little-endian, as the file's format is.
  std::size_t written = std::fwrite(entries_.data(), sizeof(std::int64_t), entries_.size(), file);
  return std::fclose(file) == 0 && written == entries_.size();
}
