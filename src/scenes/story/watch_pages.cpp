#include "scenes/story/watch_pages.hpp"

#include <cassert>
#include <functional>
#include <string>

namespace scenes::story {

namespace {

using ::story::Index;
using ::story::StoryController;
using ::story::WatchPage;
using P = WatchPage;

SceneObject& Child(engine::Scene& scene, SceneObject& parent, std::string name) {
  return BuildObject(scene, {.name = std::move(name), .parent = &parent});
}

// A button on a watch page, set beside the page's children before it.
engine::UIButton& UIButtonOn(engine::Scene& scene, SceneObject& page, std::string name, bool interactable,
                             std::vector<engine::Binding> onClick) {
  const glm::vec3 position{0.03f * static_cast<float>(page.childCount()) - 0.06f, -0.04f, 0.0f};
  auto& button = BuildObject(scene, {.name = std::move(name), .parent = &page, .position = position})
                     .Add<engine::UIButton>();
  button.interactable = interactable;
  for (auto& action : onClick) WireBinding(button, "onClick", button.onClick, std::move(action));
  return button;
}

// Switches a watch page; a binding of the page buttons.
engine::Binding ShowPage(const Handle<SceneObject>& page, bool shown) {
  return engine::Bind(*page, &SceneObject::SetActive, shown);
}

// Each question's page, the page with the arrow that goes on after its answer, and the state it goes to.
struct QuestionRow {
  WatchPage question;
  WatchPage next;
  const char* nextState;
  const char* askState;  // the question's own state: its back button asks it again
};
const QuestionRow kQuestionPages[] = {
    {P::Question1, P::Continue1, "activateWechselrichter", "calculation1_2"},
    {P::Question2, P::Continue2, "testWithSpeicher", "calculation2_2"},
    {P::Question3, P::Continue3, "testWithWallbox", "calculation3_2"},
};

SceneObject& PageOf(const WatchPages& pages, WatchPage page) { return *pages.objects[Index(page)]; }
Handle<SceneObject> HandleOf(const WatchPages& pages, WatchPage page) { return pages.objects[Index(page)]; }

engine::Binding SwitchTo(StoryController& story, const char* state) {
  return engine::Bind(story, &StoryController::SwitchStates, std::string(state));
}

// Menu, info and hint: the info and hint buttons remember the task page and open their page over it; the
// back buttons bring the remembered page back.
void BuildMenu(engine::Scene& scene, StoryController& story, WatchPages& out) {
  SceneObject& menu = PageOf(out, P::Menu);
  SceneObject& info = PageOf(out, P::Info);
  const Handle<SceneObject> task = HandleOf(out, P::Task);
  Child(scene, menu, "Title");
  Child(scene, menu, "Icon");
  assert(menu.childCount() == ::story::kInfoButtonChild && "the story finds the info button there");
  out.infoButton = &UIButtonOn(scene, menu, "InfoButton", false,
                               {engine::Bind(story, &StoryController::SaveCurrentActiveCanvas, task),
                                ShowPage(task, false), ShowPage(HandleOf(out, P::Info), true)});
  UIButtonOn(scene, menu, "HintButton", true,
             {engine::Bind(story, &StoryController::SaveCurrentActiveCanvas, task), ShowPage(task, false),
              ShowPage(HandleOf(out, P::Hint), true)});
  for (const char* name : {"Title", "Text", "Image"}) Child(scene, info, name);
  assert(info.childCount() == ::story::kBackButtonChild && "the story finds the back button there");
  out.infoBack = &UIButtonOn(
      scene, info, "BackButton", false,
      {ShowPage(HandleOf(out, P::Info), false), engine::Bind(story, &StoryController::BackToActiveCanvas)});
  SceneObject& hint = PageOf(out, P::Hint);
  BuildLabel(scene, {.name = "Text", .parent = &hint, .text = "Schau auf deine Uhr!"});
  UIButtonOn(
      scene, hint, "BackButton", true,
      {ShowPage(HandleOf(out, P::Hint), false), engine::Bind(story, &StoryController::BackToActiveCanvas)});
}

// Questions: each answer shows its feedback, hides the question and shows the arrow that goes on, and
// a back button that asks the question again (its state shows the question page and text once more).
void BuildQuestions(engine::Scene& scene, StoryController& story, WatchPages& out) {
  for (size_t q = 0; q < std::size(kQuestionPages); ++q) {
    const Handle<SceneObject> question = HandleOf(out, kQuestionPages[q].question);
    const Handle<SceneObject> next = HandleOf(out, kQuestionPages[q].next);
    Child(scene, *question, "Text");
    for (size_t a = 0; a < 3; ++a) {
      const int answer = static_cast<int>(q * 3 + a + 1);
      out.answers[q * 3 + a] = &UIButtonOn(scene, *question, std::string(1, static_cast<char>('A' + a)), true,
                                           {engine::Bind(story, &StoryController::EvaluateAnswer, answer),
                                            ShowPage(question, false), ShowPage(next, true)});
    }
    out.continueArrows[q] = &UIButtonOn(
        scene, *next, "Arrow", true, {ShowPage(next, false), SwitchTo(story, kQuestionPages[q].nextState)});
    out.backButtons[q] = &UIButtonOn(scene, *next, "BackButton", true,
                                     {ShowPage(next, false), SwitchTo(story, kQuestionPages[q].askState)});
  }
}

}  // namespace

WatchPages BuildWatchPages(engine::Scene& scene, const Watch& watch, StoryController& story,
                           const WatchPagesDef& def) {
  WatchPages out;
  for (size_t i = 0; i < ::story::kWatchPageCount; ++i) {
    const auto page = static_cast<WatchPage>(i);
    out.objects[i] = &BuildObject(scene, {.name = "Page " + std::to_string(i),
                                          .parent = watch.pages.Get(),
                                          .position = def.position,
                                          .active = page == P::Menu || page == P::Task});
  }
  BuildMenu(scene, story, out);

  // Task page: heading and task text.
  SceneObject& task = PageOf(out, P::Task);
  out.heading = BuildLabel(scene, {.name = "Label", .parent = &task, .kind = engine::TextLabel::Kind::Rich});
  out.task =
      BuildLabel(scene, {.name = "ObjectiveText", .parent = &task, .kind = engine::TextLabel::Kind::Rich});

  // Start page: the green arrow lets the components appear.
  engine::UIButton& start =
      UIButtonOn(scene, PageOf(out, P::Start), "Arrow", true, {SwitchTo(story, "placeSolar1")});
  WireBinding(
      start, "onClick", start.onClick,
      engine::Bind(story, &StoryController::ButtonActivationCooldown, Handle<engine::UIButton>(&start)));
  out.startArrow = &start;

  BuildQuestions(scene, story, out);

  SceneObject& end = PageOf(out, P::End);
  BuildLabel(scene, {.name = "Text", .parent = &end, .text = "Simulation abgeschlossen"});
  out.resetButton =
      &UIButtonOn(scene, end, "ResetButton", true, {engine::Bind(story, &StoryController::ResetApplication)});
  return out;
}

}  // namespace scenes::story
