#pragma once

#include <cstddef>
#include <cstdio>

namespace bench {

// Where allocations come from: while recording, the call stack of every allocation through the global
// operator new is kept (up to a fixed number), each under a tag. Print names for each tag the functions of
// our own code that allocated, innermost first, with their callers, most frequent first; "[log]" marks the
// stacks that pass through the developer log. Needs the program's symbols exported (-rdynamic).
class AllocationSites {
 public:
  static void Start(int tag);
  static void Stop();
  // The number of stacks kept so far; Forget(mark) drops those kept after the mark.
  static std::size_t Mark();
  static void Forget(std::size_t mark);
  static void Print(std::FILE* out, int tag, const char* title, std::size_t frames);
};

}  // namespace bench
