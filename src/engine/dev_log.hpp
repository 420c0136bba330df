#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/recent_window.hpp"

namespace engine {

// The developer log: information and error lines, in order. It keeps the last kWindow lines and counts the
// older ones it dropped, so a long session does not grow it; a listener (the program's --log) hears every
// line as it is written, and echo prints each one.
class DevLog {
 public:
  static constexpr size_t kWindow = 4096;
  // A line's buffer grows in steps of this many bytes (the terminating zero included).
  static constexpr size_t kSlotStep = 64;
  enum class Level { Info, Error };
  struct Line {
    Level level = Level::Info;
    std::string text;
  };

  void Info(std::string_view text) { Write(Level::Info, text); }
  void Error(std::string_view text) { Write(Level::Error, text); }
  // A line formatted in place on the stack: a line written every frame allocates nothing once the window
  // is warm (a string built first would allocate for every text longer than a short string holds).
  template <class... Args>
  void InfoFormat(fmt::format_string<Args...> format, Args&&... args) {
    fmt::basic_memory_buffer<char, 256> text;
    fmt::format_to(std::back_inserter(text), format, std::forward<Args>(args)...);
    Write(Level::Info, std::string_view(text.data(), text.size()));
  }

  // The lines kept, oldest first.
  const RecentWindow<Line>& lines() const { return lines_; }
  std::uint64_t dropped() const { return lines_.dropped(); }
  // True when some line kept is exactly `text`.
  bool Contains(std::string_view text) const;
  // The texts kept, in order (for tests that compare whole sequences).
  std::vector<std::string> Texts() const;
  void Clear() { lines_.Clear(); }
  void SetEcho(bool echo) { echo_ = echo; }
  // Called with each line as it is written; an empty function removes the listener.
  void SetListener(std::function<void(const Line&)> listener) { listener_ = std::move(listener); }

 private:
  void Write(Level level, std::string_view text);

  RecentWindow<Line> lines_{kWindow};
  std::function<void(const Line&)> listener_;
  bool echo_ = false;
};

}  // namespace engine
