/*
 * Each replaced allocator reports to noteAllocation and then passes the request on to glibc's
 * __libc_ functions, so the C library still owns the memory and its own free releases it.
 * noteAllocation walks the stack and compares return addresses with two tables of code ranges:
 * runtime objects, rebuilt by startCounting, and watched objects, changed by the watch and unwatch
 * calls. An object has to be watched before the code to be counted runs. The tables are shared by
 * the whole process, while the counter and its flags belong to each thread.
 */
#include "AllocationHook.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

struct Range {
  std::uintptr_t start, end;
};

constexpr int maxRanges = 64;
constexpr int maxFrames = 64;

// Static storage only: the hook must not allocate.
Range runtimeRanges[maxRanges];
int runtimeRangeCount = 0;
Range watchedRanges[maxRanges];
int watchedRangeCount = 0;

thread_local bool counting = false;
// Set while backtrace runs: an allocation made by it comes back through malloc and must neither be
// counted nor recurse.
thread_local bool inHook = false;
thread_local unsigned counted = 0;

bool contains(const Range* ranges, int count, std::uintptr_t address) {
  for (int i = 0; i < count; ++i) {
    if (address >= ranges[i].start && address < ranges[i].end) return true;
  }
  return false;
}

bool isRuntime(const char* path) {
  static const char* const names[] = {"/libc.so", "/libstdc++.so", "/libgcc_s.so", "/libm.so", "/ld-linux"};
  for (const char* name : names) {
    if (std::strstr(path, name) != nullptr) return true;
  }
  return false;
}

// Only loaded, executable segments are kept, because return addresses point into code. A segment
// with p_vaddr 0x1000 and size 0x500 in an object loaded at 0x70000000 gives the range from
// 0x70001000 up to, but not including, 0x70001500.
void addSegments(const dl_phdr_info* info, Range* ranges, int& count) {
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& header = info->dlpi_phdr[i];
    if (header.p_type != PT_LOAD || (header.p_flags & PF_X) == 0 || count == maxRanges) continue;
    std::uintptr_t start = info->dlpi_addr + header.p_vaddr;
    ranges[count++] = Range{start, start + header.p_memsz};
  }
}

int collectRuntime(dl_phdr_info* info, std::size_t, void*) {
  if (isRuntime(info->dlpi_name)) addSegments(info, runtimeRanges, runtimeRangeCount);
  return 0;
}

struct Lookup {
  std::uintptr_t address;
  bool found;
  bool watch;
};

int findObject(dl_phdr_info* info, std::size_t, void* data) {
  auto* lookup = static_cast<Lookup*>(data);
  Range segments[maxRanges];
  int segmentCount = 0;
  addSegments(info, segments, segmentCount);
  if (!contains(segments, segmentCount, lookup->address)) return 0;
  lookup->found = true;
  for (int i = 0; i < segmentCount; ++i) {
    if (lookup->watch) {
      if (watchedRangeCount < maxRanges) watchedRanges[watchedRangeCount++] = segments[i];
    } else {
      for (int j = 0; j < watchedRangeCount; ++j) {
        // The last range fills the gap, so the table does not keep its order.
        if (watchedRanges[j].start == segments[i].start) watchedRanges[j] = watchedRanges[--watchedRangeCount];
      }
    }
  }
  // A nonzero result ends dl_iterate_phdr, as the object has been found.
  return 1;
}

// Frame 0 is this function, frame 1 the replaced allocator: the allocation's owner is the
// first frame after them that is not runtime code.
__attribute__((noinline)) void noteAllocation() {
  if (!counting || inHook) return;
  inHook = true;
  void* frames[maxFrames];
  int depth = backtrace(frames, maxFrames);
  for (int i = 2; i < depth; ++i) {
    auto address = reinterpret_cast<std::uintptr_t>(frames[i]);
    // Runtime frames are passed over, so a malloc inside operator new is charged to the caller of
    // new. The first other frame settles the matter, watched or not: an unwatched library called
    // by a watched one owns its allocation.
    if (contains(runtimeRanges, runtimeRangeCount, address)) continue;
    if (contains(watchedRanges, watchedRangeCount, address)) ++counted;
    break;
  }
  inHook = false;
}

}  // namespace

bool watchObjectContaining(const void* address) {
  Lookup lookup{reinterpret_cast<std::uintptr_t>(address), false, true};
  dl_iterate_phdr(findObject, &lookup);
  return lookup.found;
}

void unwatchObjectContaining(const void* address) {
  Lookup lookup{reinterpret_cast<std::uintptr_t>(address), false, false};
  dl_iterate_phdr(findObject, &lookup);
}

void startCounting() {
  // Rebuilt at each start, since objects may have been loaded or unloaded in between.
  runtimeRangeCount = 0;
  dl_iterate_phdr(collectRuntime, nullptr);
  // The first backtrace loads the unwinder, which allocates: do it before counting.
  void* frames[4];
  backtrace(frames, 4);
  counted = 0;
  counting = true;
}

unsigned stopCounting() {
  counting = false;
  return counted;
}

extern "C" {

void* malloc(std::size_t size) {
  noteAllocation();
  return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
  noteAllocation();
  return __libc_calloc(count, size);
}

void* realloc(void* memory, std::size_t size) {
  noteAllocation();
  return __libc_realloc(memory, size);
}

void* memalign(std::size_t alignment, std::size_t size) {
  noteAllocation();
  return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
  noteAllocation();
  return __libc_memalign(alignment, size);
}

int posix_memalign(void** memory, std::size_t alignment, std::size_t size) {
  noteAllocation();
  void* block = __libc_memalign(alignment, size);
  // The error is the return value, and *memory stays as it was.
  if (block == nullptr) return 12;  // ENOMEM
  *memory = block;
  return 0;
}

}  // extern "C"
