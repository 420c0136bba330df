#pragma once

#include <cstdint>
#include <vector>

#include "app/scripted_player.hpp"

namespace app {

// The figure the player takes in the tutorial, and so the narrator's voice.
enum class Voice { Boy, Girl };
// How the player answers the story's three questions: right at once, or each one wrong once first, then,
// back at the question, right.
enum class Answers { Right, WrongFirst };

struct RunChoices {
  Voice voice = Voice::Boy;
  Answers answers = Answers::Right;
  // Picks the answers where several would do (a wrong one, or one of two right ones), from a generator of
  // the player's own, so the player's picks never move the application's random numbers.
  std::uint32_t seed = 1;
};

// The run the program plays: the tutorial, the story to its end (with one turn of the turntable's crank
// while the first day runs), and the tutorial the reset brings back.
std::vector<SceneVisit> TheRun(const RunChoices& choices = {});

}  // namespace app
