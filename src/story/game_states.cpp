#include "story/game_states.hpp"

#include <charconv>
#include <limits>

namespace story {

std::string_view GameStateName(GameStates state) {
  const int value = static_cast<int>(state);
  if (value < 0 || value >= kGameStateCount) return {};
  return kGameStateNames[static_cast<size_t>(value)];
}

GameStates ParseGameState(std::optional<std::string_view> name) {
  if (!name || name->empty()) return GameStates::introduction;
  for (size_t i = 0; i < kGameStateNames.size(); ++i) {
    if (kGameStateNames[i] == *name) return static_cast<GameStates>(i);
  }
  // A whole decimal number, an optional '+' before its digits, is taken as the value, whether or not a
  // state has it; one too large for an int stands for the nearest int, which names no state either.
  std::string_view digits = *name;
  if (digits.front() == '+') {
    digits.remove_prefix(1);
    if (digits.empty() || digits.front() == '-') return GameStates::introduction;  // "+-5" is no number
  }
  int value = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, value);
  if (stop == digits.data() || stop != end) return GameStates::introduction;  // no digits, or more
  if (error == std::errc::result_out_of_range) {
    value = digits.front() == '-' ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
  }
  return static_cast<GameStates>(value);
}

}  // namespace story
