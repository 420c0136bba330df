#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The developer log: information and error lines, kept in order. Printed only when echo is on.
class DevLog {
 public:
  enum class Level { Info, Error };
  struct Line {
    Level level;
    std::string text;
  };

  void Info(std::string_view text) { Write(Level::Info, text); }
  void Error(std::string_view text) { Write(Level::Error, text); }

  const std::vector<Line>& lines() const { return lines_; }
  // True when some line of the log is exactly `text`.
  bool Contains(std::string_view text) const;
  // The texts alone, in order (for tests that compare whole sequences).
  std::vector<std::string> Texts() const;
  void Clear() { lines_.clear(); }
  void SetEcho(bool echo) { echo_ = echo; }

 private:
  void Write(Level level, std::string_view text);

  std::vector<Line> lines_;
  bool echo_ = false;
};

}  // namespace engine
