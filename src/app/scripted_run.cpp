/*
 * Builds the whole run of the scripted player as data: a list of scene visits, each with its steps
 * in playing order. The steps are put together up front, but the lambdas inside them run later,
 * against the scene they are handed, so they look objects up by name at that moment and keep no
 * pointers from build time. The story's steps alternate between acting and waiting on flags of the
 * StoryController, which keeps the player from running ahead of the narration. Random picks are
 * drawn during building, so equal choices give equal steps.
 */
#include "app/scripted_run.hpp"

#include <array>
#include <string>

#include "engine/random.hpp"
#include "interaction/component_spawner.hpp"
#include "interaction/component_spawner_limited.hpp"
#include "story/story_controller.hpp"
#include "vr/grabbable.hpp"

namespace app {

namespace {

using vr::HandSide;

constexpr glm::vec3 kWristInView{-0.1f, 1.4f, 0.4f};
// Ends in a space because the page number is appended directly: kPages + "1/Arrow" gives
// ".../Pages/Page 1/Arrow".
const std::string kPages = "Avatar/LeftHand/Watch/WatchCanvas/Pages/Page ";

Steps Tutorial(Voice voice) {
  const char* figure = voice == Voice::Girl ? "Girl" : "Boy";
  Steps steps = PressUI(1.0, "Tutorial Panel/Weiter", "presses \"Weiter\" on the panel");
  // The lambda outlives this function. It copies only the pointer, which stays valid because it
  // points to a string literal.
  Append(steps, Carry(
                    1.5, [figure](engine::Scene& s) { return Named(s, figure); }, "Avatar Anchor",
                    std::string("carries the ") + (voice == Voice::Girl ? "girl" : "boy") +
                        " to the avatar anchor"));
  steps.push_back(MoveHand(2.0, "raises the left wrist into view", HandSide::Left, {-0.05f, 1.35f, 0.45f}));
  Append(steps, Push(0.5, "WatchButton", "presses the watch's button"));
  Append(steps, PressUI(3.0, "Tutorial Panel/Start", "presses \"Start\" on the panel"));
  return steps;
}

// --- the story, as far as the player sees it: narration ends, buttons show, a day's goal is reached

story::StoryController* Story(engine::Scene& s) {
  // Kept once found: the player asks every frame while it waits. The handle turns missing with its scene.
  static engine::Handle<story::StoryController> found;
  story::StoryController* story = found.Get();
  // A story cached from another scene is looked up again, so a step reads only the flags of the
  // scene it was given. A failed search stores null, and the next call searches again.
  if (story == nullptr || &story->scene() != &s) {
    engine::SceneObject* o = s.Find("Story");
    story = o != nullptr ? o->Get<story::StoryController>() : nullptr;
    found = story;
  }
  return story;
}
// Looks only at whether a narration is active at the moment of asking, so one that has not begun
// yet counts as ended. A scene without a story also ends the wait, rather than holding up the run.
PlayerStep NarrationEnds() {
  return Until([](engine::Scene& s) {
    const story::StoryController* story = Story(s);
    return story == nullptr || !story->showTextSequenceActive;
  });
}
// The member pointer names the flag to watch, and the flag is read afresh each time the step asks.
// As in NarrationEnds, a missing story counts as done.
PlayerStep Reached(bool story::StoryController::*goal) {
  return Until([goal](engine::Scene& s) {
    const story::StoryController* story = Story(s);
    return story == nullptr || story->*goal;
  });
}

// Spawner must be the exact component type on the workbench object, as the two spawner kinds are
// fetched separately. Gives null if the object, its spawner or a waiting copy is missing.
template <class Spawner>
vr::Grabbable* WaitingCopy(engine::Scene& s, const std::string& component) {
  engine::SceneObject* o = s.FindPath("Workbench/Spawner " + component);
  Spawner* spawner = o != nullptr ? o->Get<Spawner>() : nullptr;
  return spawner != nullptr ? spawner->waitingCopy() : nullptr;
}
// Waits until the spawner's copy may be taken, then carries it to an anchor below "House/":
// "Utility/Anchor Speicher 0" becomes "House/Utility/Anchor Speicher 0". A missing copy also ends
// the wait, so Carry's lookup has to cope with null.
Steps Place(const std::string& component, const std::string& anchor, std::string what) {
  Steps steps = {Until([component](engine::Scene& s) {
    vr::Grabbable* g = WaitingCopy<interaction::ComponentSpawnerLimited>(s, component);
    return g == nullptr || g->grabbable;
  })};
  Append(steps, Carry(
                    0.3,
                    [component](engine::Scene& s) {
                      return WaitingCopy<interaction::ComponentSpawnerLimited>(s, component);
                    },
                    "House/" + anchor, std::move(what)));
  return steps;
}
// Each panel gets a Place of its own, and so its own wait for the next copy to become takable.
Steps PlacePanels(std::initializer_list<const char*> anchors) {
  Steps steps;
  for (const char* a : anchors) {
    Append(steps,
           Place("SolarPanel", std::string("Roof/Anchor ") + a, std::string("puts a solar panel on ") + a));
  }
  return steps;
}

// The answers of each question, as its watch page names them: the right ones, and the wrong ones.
struct Question {
  const char* right;
  const char* wrong;
};
// Indexed by the `q` of Answer. Every string needs at least one letter, because Pick does not
// check for an empty one.
constexpr std::array<Question, 3> kQuestions = {{{"B", "AC"}, {"BC", "A"}, {"C", "AB"}}};

// One of `answers` (a letter each), picked with the player's own generator where there is a choice.
char Pick(std::string_view answers, engine::Random& picks) {
  // A single letter draws nothing from the generator. Over the three questions, Answers::Right
  // therefore draws once (for "BC") and WrongFirst three times (for "AC", "BC" and "AB"). The draw
  // below relies on Range leaving out its upper bound.
  if (answers.size() == 1) return answers.front();
  return answers[static_cast<size_t>(picks.Range(0, static_cast<int>(answers.size())))];
}

// Question `q` counts from 0: its page is 2 + q and the page after an answer is 8 + q, so the last
// question uses pages 4 and 10. Right and wrong answers lead to the same following page, which
// holds both the back button and the arrow.
Steps Answer(size_t q, Answers mode, engine::Random& picks) {
  const std::string page = kPages + std::to_string(2 + q) + "/";
  const std::string next = kPages + std::to_string(8 + q) + "/";
  const auto answer = [&](double wait, char letter) {
    return PressUI(wait, page + letter, std::string("answers ") + letter);
  };
  Steps steps;
  if (mode == Answers::WrongFirst) {
    Append(steps, answer(1.0, Pick(kQuestions[q].wrong, picks)));
    Append(steps, PressUI(3.0, next + "BackButton", "goes back to the question"));
  }
  Append(steps, answer(1.0, Pick(kQuestions[q].right, picks)));
  Append(steps, PressUI(2.0, next + "Arrow", "goes on with the green arrow"));
  return steps;
}

// The order matters: the three Answer calls share one generator, so moving one changes the later
// picks. The three PlacePanels calls fill twelve roof anchors, none of them twice.
Steps TheStory(const RunChoices& choices) {
  using story::StoryController;
  engine::Random picks(choices.seed);
  // The first narration begins once the avatar has settled.
  Steps steps = {Until([](engine::Scene& s) {
                   const story::StoryController* story = Story(s);
                   return story == nullptr || story->showTextSequenceActive;
                 }),
                 NarrationEnds(),
                 MoveHand(0.5, "raises the left wrist into view", HandSide::Left, kWristInView)};
  Append(steps, Push(0.1, "WatchButton", "opens the watch"));
  Append(steps, PressUI(1.0, kPages + "1/Arrow", "lets the components appear with the green arrow"));
  steps.push_back(NarrationEnds());
  Append(steps, PlacePanels({"SolarSouth 0", "SolarSouth 1", "SolarSouth 2", "SolarEast 0", "SolarWest 0"}));
  steps.push_back(NarrationEnds());
  Append(steps, Push(1.0, "StartButton", "starts the day"));
  steps.push_back(NarrationEnds());
  Append(steps, Answer(0, choices.answers, picks));
  steps.push_back(NarrationEnds());
  // The inverter comes from the plain ComponentSpawner, so Place, which asks only for the limited
  // kind, cannot fetch it.
  Append(steps,
         Carry(
             1.0,
             [](engine::Scene& s) { return WaitingCopy<interaction::ComponentSpawner>(s, "Wechselrichter"); },
             "House/Utility/Anchor Wechselrichter 0", "puts the inverter in the utility room"));
  // While the day runs: a quarter turn of the crank, and the turntable coasts on.
  Append(steps, TurnAtTheWrist(2.0, "Crank", 90.0f, 9, "turns the crank of the turntable"));
  steps.push_back(Reached(&StoryController::testedWithWechselrichter));
  steps.push_back(NarrationEnds());
  Append(steps, Place("Speicher", "Utility/Anchor Speicher 0", "puts the battery store in the utility room"));
  steps.push_back(NarrationEnds());
  Append(steps, Answer(1, choices.answers, picks));
  steps.push_back(NarrationEnds());
  Append(steps, PlacePanels({"SolarEast 1", "SolarEast 2", "SolarWest 1", "SolarWest 2"}));
  // The stop has to come first: DaytimeCycle::ButtonController takes a press during a day as pause
  // or resume, not as a new day.
  Append(steps, Push(1.0, "StopButton", "stops the day"));
  Append(steps, Push(0.5, "StartButton", "starts a new day"));
  steps.push_back(Reached(&StoryController::speicherObjectiveReached));
  steps.push_back(NarrationEnds());
  Append(steps, Place("Ladestation", "Utility/Anchor Ladestation 0",
                      "puts the charging station in the utility room"));
  // Carried directly because this anchor lies below "Car/", while Place puts "House/" in front.
  Append(steps, Carry(
                    1.0,
                    [](engine::Scene& s) {
                      return WaitingCopy<interaction::ComponentSpawnerLimited>(s, "LoadingCable");
                    },
                    "Car/Anchor LoadingCable 0", "plugs the charging cable into the car"));
  steps.push_back(NarrationEnds());
  Append(steps, Answer(2, choices.answers, picks));
  steps.push_back(NarrationEnds());
  Append(steps, PlacePanels({"SolarNorth 0", "SolarNorth 1", "SolarNorth 2"}));
  Append(steps, Push(1.0, "StopButton", "stops the day"));
  Append(steps, Push(0.5, "StartButton", "starts a new day"));
  steps.push_back(Reached(&StoryController::wallboxObjectiveReached));
  steps.push_back(Do(1.0, "watches the car drive off", {}));
  return steps;
}

}  // namespace

// The voice affects only the tutorial, the seed and the answers only the story. The last visit has
// no steps, so the player does nothing there.
std::vector<SceneVisit> TheRun(const RunChoices& choices) {
  return {{0, Tutorial(choices.voice)}, {1, TheStory(choices)}, {0, {}}};
}

}  // namespace app
