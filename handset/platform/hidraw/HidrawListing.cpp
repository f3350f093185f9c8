#include "HidrawListing.h"

#include <cstring>
#include <dirent.h>

namespace {

constexpr char prefix[] = "hidraw";
constexpr int maxNumber = 1 << 20;

// The number of an entry named "hidraw" and decimal digits only, otherwise -1.
int hidrawNumber(const char* name) {
  std::size_t prefixLength = sizeof(prefix) - 1;
  if (std::strncmp(name, prefix, prefixLength) != 0 || name[prefixLength] == '\0') return -1;
  int number = 0;
  for (const char* digit = name + prefixLength; *digit != '\0'; ++digit) {
    if (*digit < '0' || *digit > '9' || number >= maxNumber) return -1;
    number = number * 10 + (*digit - '0');
  }
  return number;
}

// Inserts number into the ascending array, dropping the highest when it is full.
void insertSorted(int number, int* numbers, int& count, int capacity) {
  int at = count;
  while (at > 0 && numbers[at - 1] > number) --at;
  if (at >= capacity) return;
  int last = count < capacity ? count : capacity - 1;
  for (int i = last; i > at; --i) numbers[i] = numbers[i - 1];
  numbers[at] = number;
  if (count < capacity) ++count;
}

}  // namespace

int listHidrawNumbers(const char* directory, int* numbers, int capacity) {
  DIR* listing = opendir(directory);
  if (listing == nullptr) return 0;
  int count = 0;
  while (const dirent* entry = readdir(listing)) {
    int number = hidrawNumber(entry->d_name);
    if (number >= 0 && capacity > 0) insertSorted(number, numbers, count, capacity);
  }
  closedir(listing);
  return count;
}
