#include "story/game_states.hpp"

#include <charconv>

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
  // A number is taken as the value, whether or not a state has it.
  std::string_view digits = *name;
  if (digits.front() == '+') digits.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error == std::errc() && end == digits.data() + digits.size() && !digits.empty())
    return static_cast<GameStates>(value);
  return GameStates::introduction;
}

}  // namespace story
