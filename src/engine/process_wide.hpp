#pragma once

#include <cassert>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What the reset of a run does with a process-wide value.
enum class RunReset : std::uint8_t {
  Clears,  // back to its process start: the value carries the run's progress
  Keeps,   // left as it is: its owner rewrites it, or it is no progress of a run
};

// The one home of the process-wide values: class-level fields that live as long as the process and survive
// scene loads. Each owner registers all of its values once, in its header, right below them:
//
//   static inline bool enableWatch = false;
//   static inline const engine::ProcessWide processWide_{
//       "HoloWatch", {{"enableWatch", enableWatch, engine::RunReset::Clears}}};
//
// Tests reset everything with ResetForTests(); the run's reset calls ResetRun(). Either puts a value back to
// what it held when it was registered (before main, for a class's values); a list is emptied in place.
// scripts/check-sources.sh fails on a class's static value that is not registered this way.
class ProcessWide {
 public:
  struct Value {
    template <class T>
    Value(std::string_view valueName, T& value, RunReset reset)
        : name(valueName), runReset(reset), restore(Restorer(value)) {}

    std::string_view name;
    RunReset runReset;
    std::function<void()> restore;  // back to the value at registration

   private:
    template <class T>
    static std::function<void()> Restorer(T& value) {
      if constexpr (requires { value.clear(); }) {
        assert(value.empty() && "a process-wide list starts empty: its reset empties it");
        return [&value] { value.clear(); };
      } else {
        return [&value, start = value] { value = start; };
      }
    }
  };

  // Registers the values of `owner` (a class name) for as long as this object lives.
  ProcessWide(std::string_view owner, std::initializer_list<Value> values);
  ~ProcessWide();
  ProcessWide(const ProcessWide&) = delete;
  ProcessWide& operator=(const ProcessWide&) = delete;

  // Every registered value back to its process start.
  static void ResetForTests();
  // The run's reset: the values registered with RunReset::Clears back to their process start.
  static void ResetRun();
  // Resets so far, of either kind: an owner whose instances keep a view of its values can tell they changed.
  static std::uint64_t resets();
  // "Owner.value", by owner name, then in registration order; those of one kind of run reset only.
  static std::vector<std::string> Names(RunReset kind);

 private:
  struct Owner {
    const ProcessWide* registration;
    std::string_view name;
    std::vector<Value> values;
  };
  static std::vector<Owner>& Owners();
  static void Restore(bool all);
};

}  // namespace engine
