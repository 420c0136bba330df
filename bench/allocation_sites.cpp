/*
 * Records the call stack behind each allocation while a hook is set, then prints the stacks of one
 * tag grouped by call path. Record, run from inside operator new, stores only raw addresses in a
 * fixed array; the costly naming waits until Print. Print itself allocates, so call Stop first or
 * its own strings join the store. The state is global and unlocked.
 */
#include "allocation_sites.hpp"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "allocation_counter.hpp"

namespace bench {

namespace {

constexpr int kDepth = 24;
// 16384 stacks, held in static storage so that keeping one needs no heap.
constexpr std::size_t kCapacity = 1 << 14;

struct Stack {
  void* frames[kDepth];
  int depth = 0;
  int tag = 0;
};

std::array<Stack, kCapacity> stacks;
std::size_t kept = 0;
std::size_t dropped = 0;
int currentTag = 0;
bool inHook = false;

void Record(std::size_t) {
  // If backtrace allocates, operator new calls the hook again; the flag ends that recursion.
  if (inHook) return;
  inHook = true;
  if (kept < kCapacity) {
    Stack& s = stacks[kept++];
    s.depth = backtrace(s.frames, kDepth);
    s.tag = currentTag;
  } else {
    ++dropped;
  }
  inHook = false;
}

std::string NameOf(void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0) return {};
  if (info.dli_sname == nullptr) {
    // A local symbol: the offset in its file, for addr2line.
    char offset[32];
    // An address 0x12a0 bytes past its file's load base gives "?+0x12a0".
    std::snprintf(
        offset, sizeof offset, "?+%#lx",
        static_cast<unsigned long>(static_cast<char*>(address) - static_cast<char*>(info.dli_fbase)));
    return offset;
  }
  int status = 0;
  char* demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
  // Names that don't demangle, such as C functions, stay as they are. The copy is made before the
  // malloc'ed buffer is freed.
  std::string name = status == 0 && demangled != nullptr ? demangled : info.dli_sname;
  std::free(demangled);
  return name;
}

bool IsOurs(const std::string& name) {
  for (const char* space :
       {"engine::", "energy::", "interaction::", "story::", "vr::", "scenes::", "app::"}) {
    // Searching back from position 0 can match only a prefix.
    if (name.rfind(space, 0) == 0) return true;
  }
  return false;
}

// "a(...) <- b(...) <- c(...)": the argument lists dropped.
std::string Short(const std::string& name) { return name.substr(0, name.find('(')); }

}  // namespace

void AllocationSites::Start(int tag) {
  if (kept == 0) {
    void* warm[2];
    backtrace(warm, 2);  // the first call loads the unwinder, which allocates
  }
  currentTag = tag;
  // Set last, so that the warm-up above isn't recorded.
  SetAllocationHook(&Record);
}

void AllocationSites::Stop() { SetAllocationHook(nullptr); }
std::size_t AllocationSites::Mark() { return kept; }
// With 120 kept, a mark of 100 frees slots 100 to 119 for reuse; a mark above the count changes
// nothing.
void AllocationSites::Forget(std::size_t mark) { kept = std::min(kept, mark); }

void AllocationSites::Print(std::FILE* out, int tag, const char* title, std::size_t frames) {
  std::map<std::string, std::size_t> counts;
  std::size_t total = 0;
  for (std::size_t i = 0; i < kept; ++i) {
    const Stack& s = stacks[i];
    if (s.tag != tag) continue;
    ++total;
    bool log = false;
    std::vector<std::string> ours;
    const bool whole = std::getenv("SOLARHAUS_ALLOCATION_SITES") != nullptr &&
                       std::string(std::getenv("SOLARHAUS_ALLOCATION_SITES")) == "whole";
    // Frame 0 is Record itself. The loop runs to the end even with enough names, since a log frame
    // may lie further out.
    for (int f = 1; f < s.depth; ++f) {
      const std::string name = NameOf(s.frames[f]);
      if (name.find("engine::DevLog::") != std::string::npos) log = true;
      if (whole && ours.size() < 8)
        ours.push_back(name.empty() ? "?" : name.rfind("?+", 0) == 0 ? name : Short(name));
      if (!whole && IsOurs(name) && ours.size() < 3) ours.push_back(Short(name));
    }
    std::string key = log ? "[log] " : "";
    for (size_t k = 0; k < ours.size(); ++k) key += (k > 0 ? " <- " : "") + ours[k];
    if (ours.empty()) key += "(no function of ours)";
    ++counts[key];
  }
  std::vector<std::pair<std::size_t, std::string>> sorted;
  for (const auto& [key, n] : counts) sorted.emplace_back(n, key);
  // Equal counts come in no fixed order.
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::fprintf(out, "\nAllocation sites, %s: %zu allocations in %zu frames (count, site)%s\n", title, total,
               frames, dropped > 0 ? " (some not kept: the store was full)" : "");
  for (const auto& [n, key] : sorted) {
    std::fprintf(out, "%8zu  %s\n", n, key.c_str());
  }
}

}  // namespace bench
