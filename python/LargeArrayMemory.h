// Memory for the large arrays the module returns.
//
// A fresh array's memory is faulted in by the kernel one 4 KiB page at a time
// as it is first written; on the virtual machines this runs on, faulting in a
// whole-field sweep's 74 MB of columns that way takes longer than computing
// their rows. In transparent huge pages a 5 MB column takes three faults
// instead of 1,300. numpy lets a module choose the allocator of the arrays it
// makes (a PyDataMem_Handler, numpy 1.22 and later); each array keeps the
// handler it was made with, so numpy later frees or resizes it through the
// same functions, and the arrays behave as any other (they own their data).
#pragma once

// Loads numpy's C interface; call once when the module is imported. Throws
// pybind11::error_already_set when numpy cannot be imported.
void ImportNumpyArrayInterface();

// While one lives, the arrays numpy makes on this thread (in this context)
// take memory of 2 MiB or more from their own anonymous mappings, aligned to
// and rounded up to 2 MiB huge pages and marked MADV_HUGEPAGE; smaller ones
// come from malloc as usual. Where the system has no transparent huge pages
// the mappings simply use ordinary pages. Hold the GIL while making arrays.
class LargeArrayScope {
 public:
  LargeArrayScope();
  ~LargeArrayScope();
  LargeArrayScope(const LargeArrayScope&) = delete;
  LargeArrayScope& operator=(const LargeArrayScope&) = delete;

 private:
  void* previous_;  // the handler in use before, restored on leaving
};
