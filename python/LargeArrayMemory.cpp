#include "python/LargeArrayMemory.h"

#include <pybind11/pybind11.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#define PY_ARRAY_UNIQUE_SYMBOL spraycool_numpy_array_api
#define NPY_NO_DEPRECATED_API NPY_1_7_API_VERSION
#include <numpy/arrayobject.h>

namespace {

constexpr size_t HugePageBytes = size_t{2} << 20;
// The data starts this far into a block, just after the block's header: at a
// 64-byte boundary in a mapping, at malloc's alignment (16) otherwise.
constexpr size_t DataOffset = 64;
struct BlockHeader {
  void* start;       // what malloc returned, or the mapping's start
  size_t mapped;     // the mapping's length; 0 for a malloc block
  size_t dataBytes;  // the size asked for
  bool zeroed;       // asked for as zeros (calloc): not kept when freed
};
static_assert(sizeof(BlockHeader) <= DataOffset && DataOffset % alignof(BlockHeader) == 0);

// Mappings of freed arrays, kept for the next arrays of their size: a sweep
// called again makes columns of the same sizes, and writing into pages that
// are still mapped saves the kernel's faulting in and zeroing fresh ones.
// Only memory asked for unset is kept (memory asked for as zeros would have to
// be cleared again), at most KeptBytesLimit of it. A kept mapping is marked
// MADV_FREE: the kernel may take its pages back under memory pressure (they
// then read as zeros), and until then it costs no fault to write again.
constexpr size_t KeptBytesLimit = size_t{256} << 20;
struct KeptMapping {
  void* start;
  size_t mapped;
};
std::mutex keptLock;
std::vector<KeptMapping> kept;
size_t keptBytes = 0;

// A kept mapping of `mapped` bytes exactly, or nullptr.
void* TakeKept(size_t mapped) {
  const std::lock_guard lock(keptLock);
  for (size_t i = kept.size(); i-- > 0;)
    if (kept[i].mapped == mapped) {
      void* start = kept[i].start;
      kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
      keptBytes -= mapped;
      return start;
    }
  return nullptr;
}

bool Keep(void* start, size_t mapped) {
  const std::lock_guard lock(keptLock);
  if (mapped > KeptBytesLimit - keptBytes) return false;
  if (madvise(start, mapped, MADV_FREE) != 0) return false;
  kept.push_back({start, mapped});
  keptBytes += mapped;
  return true;
}

BlockHeader* HeaderOf(void* data) {
  return reinterpret_cast<BlockHeader*>(static_cast<char*>(data) - sizeof(BlockHeader));
}

void* Allocate(size_t size, bool zeroed) {
  if (size > SIZE_MAX - HugePageBytes * 2) return nullptr;
  void* start;
  size_t mapped = 0;
  if (size < HugePageBytes) {
    start = zeroed ? std::calloc(1, DataOffset + size) : std::malloc(DataOffset + size);
    if (start == nullptr) return nullptr;
  } else {
    // Map a huge page more than needed, keep the aligned stretch, and give
    // back the ends. Anonymous memory reads as zeros.
    mapped = (DataOffset + size + HugePageBytes - 1) / HugePageBytes * HugePageBytes;
    // A kept mapping holds old data: only for memory numpy does not want zeroed.
    if (void* reused = zeroed ? nullptr : TakeKept(mapped)) {
      char* data = static_cast<char*>(reused) + DataOffset;
      *HeaderOf(data) = {reused, mapped, size, false};
      return data;
    }
    const size_t length = mapped + HugePageBytes;
    void* mapping = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) return nullptr;
    const auto base = reinterpret_cast<uintptr_t>(mapping);
    const uintptr_t aligned = (base + HugePageBytes - 1) / HugePageBytes * HugePageBytes;
    if (aligned > base) munmap(mapping, aligned - base);
    if (base + length > aligned + mapped) munmap(reinterpret_cast<void*>(aligned + mapped), base + length - aligned - mapped);
    start = reinterpret_cast<void*>(aligned);
    madvise(start, mapped, MADV_HUGEPAGE);  // a hint; ordinary pages if refused
  }
  char* data = static_cast<char*>(start) + DataOffset;
  *HeaderOf(data) = {start, mapped, size, zeroed};
  return data;
}

void Release(void* data) {
  if (data == nullptr) return;
  const BlockHeader header = *HeaderOf(data);
  if (header.mapped == 0)
    std::free(header.start);
  else if (header.zeroed || !Keep(header.start, header.mapped))
    munmap(header.start, header.mapped);
}

void* Malloc(void*, size_t size) { return Allocate(size, false); }

void* Calloc(void*, size_t count, size_t itemBytes) {
  if (itemBytes != 0 && count > SIZE_MAX / itemBytes) return nullptr;
  return Allocate(count * itemBytes, true);
}

void* Realloc(void*, void* data, size_t size) {
  if (data == nullptr) return Allocate(size, false);
  void* moved = Allocate(size, false);
  if (moved == nullptr) return nullptr;  // the old block stays, as realloc leaves it
  const size_t kept = HeaderOf(data)->dataBytes;
  std::memcpy(moved, data, kept < size ? kept : size);
  Release(data);
  return moved;
}

void Free(void*, void* data, size_t) { Release(data); }

PyDataMem_Handler LargeArrayHandler = {
    "spraycool_large_arrays", 1, {nullptr, Malloc, Calloc, Realloc, Free}};

// The handler as numpy takes it: a capsule named "mem_handler". Arrays hold a
// reference to it, so it lives as long as the module's arrays do.
PyObject* HandlerCapsule() {
  static PyObject* capsule = PyCapsule_New(&LargeArrayHandler, "mem_handler", nullptr);
  return capsule;
}

}  // namespace

void ImportNumpyArrayInterface() {
  if (_import_array() < 0) throw pybind11::error_already_set();
}

LargeArrayScope::LargeArrayScope() {
  PyObject* capsule = HandlerCapsule();
  if (capsule == nullptr) throw pybind11::error_already_set();
  previous_ = PyDataMem_SetHandler(capsule);
  if (previous_ == nullptr) throw pybind11::error_already_set();
}

LargeArrayScope::~LargeArrayScope() {
  auto* previous = static_cast<PyObject*>(previous_);
  PyObject* ours = PyDataMem_SetHandler(previous);
  Py_XDECREF(ours);
  Py_DECREF(previous);
}
