#pragma once

#include <array>

#include "scenes/builders.hpp"
#include "scenes/watch.hpp"
#include "story/story_controller.hpp"
#include "story/story_names.hpp"

namespace scenes::story {

// The story's watch pages under the watch's "Pages": "Page <i>" for every WatchPage i, the menu and the
// task page shown at load, their UI buttons bound to the story controller.
// Scene data: the menu (the info button "InfoButton" at child kInfoButtonChild, not pressable until the
// story allows it, and "HintButton"; each remembers the task page and opens its page over it); the start
// page's green arrow requests placeSolar1 and locks itself for a moment; the three question pages with
// answers "A", "B", "C" (answers 1 to 9 in question order), each hiding its question and showing the page
// Continue1, 2 or 3, whose arrow goes on to activateWechselrichter, testWithSpeicher or testWithWallbox and
// whose back button asks for the question's state again; the info page (its back button at child
// kBackButtonChild, not pressable until the story allows it) and the hint page ("Schau auf deine Uhr!"),
// whose back buttons bring the remembered page back; the end page with the reset button; the task page with
// the heading "Label" and the task text "ObjectiveText", both rich labels.
struct WatchPagesDef {
  glm::vec3 position{0.0f, 0.15f, 0.0f};  // every page, above the wrist clear of the watch's push button
};

struct WatchPages {
  std::array<Handle<SceneObject>, ::story::kWatchPageCount> objects;  // by WatchPage
  Handle<engine::TextLabel> heading;                                  // on the task page
  Handle<engine::TextLabel> task;                                     // on the task page
  std::array<Handle<engine::UIButton>, 9> answers;                    // A, B, C of question 1, then 2, then 3
  Handle<engine::UIButton> startArrow;                                // the components appear
  std::array<Handle<engine::UIButton>, 3> continueArrows;             // after each answer
  std::array<Handle<engine::UIButton>, 3> backButtons;                // beside them: back to the question
  Handle<engine::UIButton> infoButton;                                // on the menu
  Handle<engine::UIButton> infoBack;                                  // on the info page
  Handle<engine::UIButton> resetButton;                               // on the end page
};

WatchPages BuildWatchPages(engine::Scene& scene, const Watch& watch, ::story::StoryController& story,
                           const WatchPagesDef& def = {});

}  // namespace scenes::story
