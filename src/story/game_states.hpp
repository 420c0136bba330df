#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace story {

// The story's states, always addressed by name in scene data.
enum class GameStates {
  introduction = 0,
  getComponents = 1,
  placeSolar1 = 2,
  placeSolar2 = 3,
  activateDaytimeCycleOption = 4,
  calculation1_1 = 5,
  calculation1_2 = 6,
  activateWechselrichter = 7,
  placeWechselrichter = 8,
  wechselrichterPlaced = 9,
  testedWithWechselrichter = 10,
  activateSpeicher = 11,
  activateSpeicher2 = 12,
  calculation2_1 = 13,
  calculation2_2 = 14,
  testWithSpeicher = 15,
  testWithSpeicherSuccess = 16,
  activateWallbox1 = 17,
  activateWallbox2 = 18,
  calculation3_1 = 19,
  calculation3_2 = 20,
  testWithWallbox = 21,
  end = 22,
};

// The names, by value. A new state goes at the end of both lists.
inline constexpr auto kGameStateNames = std::to_array<std::string_view>({
    "introduction",
    "getComponents",
    "placeSolar1",
    "placeSolar2",
    "activateDaytimeCycleOption",
    "calculation1_1",
    "calculation1_2",
    "activateWechselrichter",
    "placeWechselrichter",
    "wechselrichterPlaced",
    "testedWithWechselrichter",
    "activateSpeicher",
    "activateSpeicher2",
    "calculation2_1",
    "calculation2_2",
    "testWithSpeicher",
    "testWithSpeicherSuccess",
    "activateWallbox1",
    "activateWallbox2",
    "calculation3_1",
    "calculation3_2",
    "testWithWallbox",
    "end",
});

inline constexpr int kGameStateCount = static_cast<int>(kGameStateNames.size());

// The name of a state value; empty for a value that is no state.
std::string_view GameStateName(GameStates state);

// A state name parsed as the enumeration parser does: an exact, case-sensitive name, or a whole decimal
// number (a '+' or a '-' before its digits, no blanks) taken as the value, which may name no state; one too
// large for an int gives the nearest int. Anything else, the empty name and an absent one included, gives
// introduction.
GameStates ParseGameState(std::optional<std::string_view> name);

}  // namespace story
