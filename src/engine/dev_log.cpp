#include "engine/dev_log.hpp"

#include <algorithm>
#include <cstdio>

namespace engine {

void DevLog::Write(Level level, std::string_view text) {
  // Filled in place: a full window reuses the oldest line's buffer, so a line that fits allocates nothing.
  Line& line = lines_.Next();
  line.level = level;
  // A slot takes room in steps of kSlotStep bytes from its first line on, short or not, so the slots of a
  // window gone round once hold nearly every line (the longest are some 60 bytes) whatever its length.
  const size_t room = (text.size() / kSlotStep + 1) * kSlotStep - 1;
  if (line.text.capacity() < room) line.text.reserve(room);
  line.text.assign(text);
  if (listener_) listener_(line);
  if (echo_) {
    std::printf("[log%s] %.*s\n", level == Level::Error ? " error" : "", static_cast<int>(text.size()),
                text.data());
  }
}

bool DevLog::Contains(std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; });
}

std::vector<std::string> DevLog::Texts() const {
  std::vector<std::string> out;
  out.reserve(lines_.size());
  for (const auto& l : lines_) out.push_back(l.text);
  return out;
}

}  // namespace engine
