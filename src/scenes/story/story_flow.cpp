#include "scenes/story/story_flow.hpp"

#include <cassert>
#include <functional>
#include <string>

#include "energy/daytime_cycle.hpp"
#include "interaction/rotate_self.hpp"
#include "interaction/vr_button.hpp"

namespace scenes::story {

namespace {

using ::story::Index;
using ::story::StoryController;
using ::story::StoryLine;
using ::story::WatchPage;
using L = StoryLine;
using P = WatchPage;

engine::AudioClip Boy(int line, float seconds) { return {"tavi_boy_" + std::to_string(line), seconds}; }
engine::AudioClip Girl(int line, float seconds) { return {"tavi_girl_" + std::to_string(line), seconds}; }

StoryLineDef Line(StoryLine line, std::string subtitle, float boySeconds, float girlSeconds,
                  std::optional<std::string> state) {
  const int index = static_cast<int>(Index(line));
  return {line, std::move(subtitle), Boy(index, boySeconds), Girl(index, girlSeconds), std::move(state)};
}

// The closing line plays while the ending waits before its fade (16.3 s with the boy's voice, 14.5 s else).
const std::vector<StoryLineDef> kLines = {
    Line(L::Welcome, "Hallo! Ich bin Tavi und begleite dich heute durch dein Solarhaus.", 4.0f, 3.8f,
         "introduction"),
    Line(L::WatchShowsTasks, "Auf deiner Uhr siehst du immer, was als Nächstes zu tun ist.", 3.5f, 3.4f,
         "getComponents"),
    Line(L::SolarPanelsHere, "Hier sind die Solarmodule. Nimm eins nach dem anderen.", 3.2f, 3.0f,
         "placeSolar1"),
    Line(L::PanelsOnTheRoof, "Setze sie auf das Dach. Achte dabei auf die Himmelsrichtung.", 3.6f, 3.5f,
         "placeSolar1"),
    Line(L::FirstPanelReady, "Los geht's, das erste Modul liegt für dich bereit!", 2.8f, 2.7f, "placeSolar2"),
    Line(L::RunADay, "Super! Jetzt lassen wir einen ganzen Tag ablaufen.", 3.0f, 3.0f,
         "activateDaytimeCycleOption"),
    Line(L::WatchTheProduction, "Schau dir an, wie viel Strom die Module am Tag liefern.", 3.3f, 3.2f,
         "calculation1_1"),
    Line(L::FirstQuestion, "Auf deiner Uhr wartet eine kleine Rechenaufgabe.", 2.9f, 2.8f, "calculation1_2"),
    Line(L::DirectCurrent, "Der Strom vom Dach ist Gleichstrom. Im Haus brauchen wir Wechselstrom.", 4.2f,
         4.0f, "activateWechselrichter"),
    Line(L::BringTheInverter, "Dafür gibt es den Wechselrichter. Bring ihn in den Hauswirtschaftsraum.", 4.0f,
         3.9f, "placeWechselrichter"),
    Line(L::SolarPowerInTheHouse, "Jetzt fließt der Sonnenstrom ins Haus!", 2.5f, 2.4f,
         "testedWithWechselrichter"),
    Line(L::NoSunAtNight, "Aber abends scheint keine Sonne mehr.", 2.4f, 2.3f, "activateSpeicher"),
    Line(L::BatteryStoreKeepsPower, "Ein Speicher hebt den Strom für später auf.", 2.6f, 2.5f,
         "activateSpeicher2"),
    Line(L::BatteryStoreConnected, "Der Speicher ist angeschlossen und fängt leer an.", 2.9f, 2.8f,
         "calculation2_1"),
    Line(L::SecondQuestion, "Noch eine Frage auf deiner Uhr.", 2.0f, 2.0f, "calculation2_2"),
    Line(L::FillTheBatteryStore, "Mehr Module, mehr Strom. Fülle den Speicher bis zum Abend.", 3.4f, 3.3f,
         "testWithSpeicher"),
    Line(L::BatteryStoreFull, "Der Speicher ist voll! Den Rest geben wir ins Netz.", 3.1f, 3.0f,
         "activateWallbox1"),
    Line(L::ChargeTheCar, "Oder wir laden damit unser E-Auto.", 2.2f, 2.1f, "activateWallbox1"),
    Line(L::PlaceTheChargingStation, "Stelle die Ladesäule auf den Parkplatz.", 2.3f, 2.2f,
         "activateWallbox2"),
    Line(L::CarOnTheCable, "Das Auto hängt am Kabel.", 1.8f, 1.7f, "calculation3_1"),
    Line(L::ThirdQuestion, "Wie viel Energie braucht das Auto? Rechne es auf deiner Uhr aus.", 3.6f, 3.5f,
         "calculation3_2"),
    Line(L::ChargeWithSunPower, "Lade das Auto mit Sonnenstrom.", 2.0f, 2.0f, "testWithWallbox"),
    Line(L::Farewell, "Geschafft! Das Auto ist geladen und wir fahren zu Oma und Opa. Danke fürs Mitmachen!",
         12.0f, 10.5f, "end"),
    Line(L::BatteryObjectiveMissed,
         "Der Speicher ist noch nicht voll. Versuch es noch einmal mit mehr Modulen.", 4.0f, 3.9f, {}),
    Line(L::CarObjectiveMissed, "Das Auto hat noch nicht genug Energie. Lass noch einen Tag laufen.", 3.8f,
         3.7f, {}),
    Line(L::NoSolarPanelPlaced, "Ohne Solarmodule auf dem Dach gibt es keinen Strom.", 3.0f, 2.9f, {}),
};

const engine::AudioClip kNoticeClip{"watch_notice", 0.6f};

SceneObject& Child(engine::Scene& scene, SceneObject& parent, std::string name, bool active = true) {
  return BuildObject(scene, {.name = std::move(name), .parent = &parent, .active = active});
}

// A button on a watch page, set beside the page's children before it.
engine::UIButton& UIButtonOn(engine::Scene& scene, SceneObject& page, std::string name, bool interactable,
                             std::vector<std::function<void()>> onClick) {
  const glm::vec3 position{0.03f * static_cast<float>(page.childCount()) - 0.06f, -0.04f, 0.0f};
  auto& button = BuildObject(scene, {.name = std::move(name), .parent = &page, .position = position})
                     .Add<engine::UIButton>();
  button.interactable = interactable;
  for (auto& action : onClick) button.onClick.Add(std::move(action));
  return button;
}

// Switches a watch page; a binding of the page buttons.
std::function<void()> ShowPage(const Handle<SceneObject>& page, bool shown) {
  return [page, shown] {
    if (SceneObject* p = page.Get()) p->SetActive(shown);
  };
}

void BuildSubtitles(engine::Scene& scene, SceneObject& root, const StoryFlowDef& def, StoryController& story,
                    StoryFlow& out) {
  SceneObject& subtitles =
      BuildObject(scene, {.name = "Subtitles", .parent = &root, .position = {0, 1.3f, 0.9f}});
  out.subtitles = &subtitles;
  story.subtitles = &subtitles;
  story.subtitleBackground = &Child(scene, subtitles, "Background").Add<engine::Animator>();
  out.lines.resize(def.lines.size());
  story.avatarLines.resize(def.lines.size());
  for (const StoryLineDef& line : def.lines) {
    // Each line goes to the entry its name gives, whatever its place in the table.
    const size_t i = Index(line.line);
    assert(i < def.lines.size() && out.lines[i].Missing() &&
           "the lines name every StoryLine up to their count once");
    SceneObject& o = Child(scene, subtitles, "Line " + std::to_string(i), false);
    o.Add<engine::Animator>();
    BuildLabel(scene, {.name = "Text", .parent = &o, .text = line.subtitle});
    out.lines[i] = &o;
    story.avatarLines[i] = {.text = &o,
                            .audioBoy = line.boy.name.empty() ? nullptr : &line.boy,
                            .audioGirl = line.girl.name.empty() ? nullptr : &line.girl,
                            .state = line.state};
  }
}

// A narrator figure (inactive until the story chooses it): three parts, then the guide sphere.
SceneObject& BuildFigure(engine::Scene& scene, SceneObject& parent, const char* name, const char* tag,
                         const glm::vec3& position) {
  SceneObject& figure = BuildObject(
      scene, {.name = name, .parent = &parent, .position = position, .tag = tag, .active = false});
  for (const char* part : {"Body", "Head", "Propeller"}) Child(scene, figure, part);
  assert(figure.childCount() == ::story::kGuideSphereChild && "the story finds the guide sphere there");
  SceneObject& sphere = Child(scene, figure, "TaviSphere");
  sphere.Add<engine::AudioSource>();
  sphere.Add<engine::Animator>();
  return figure;
}

// Each question's page, the page with the arrow that goes on after its answer, and the state it goes to.
struct QuestionRow {
  WatchPage question;
  WatchPage next;
  const char* nextState;
};
const QuestionRow kQuestionPages[] = {
    {P::Question1, P::Continue1, "activateWechselrichter"},
    {P::Question2, P::Continue2, "testWithSpeicher"},
    {P::Question3, P::Continue3, "testWithWallbox"},
};

void BuildPages(engine::Scene& scene, const StoryAreas& areas, StoryController& story, StoryFlow& out) {
  SceneObject& pages = *areas.watch.pages;
  for (size_t i = 0; i < ::story::kWatchPageCount; ++i) {
    const auto name = static_cast<WatchPage>(i);
    // Above the wrist, clear of the watch's own push button.
    out.pages[i] = &BuildObject(scene, {.name = "Page " + std::to_string(i),
                                        .parent = &pages,
                                        .position = {0.0f, 0.15f, 0.0f},
                                        .active = name == P::Menu || name == P::Task});
    story.watchUI.push_back(out.pages[i]);
  }
  const auto page = [&](WatchPage p) -> SceneObject& { return *out.pages[Index(p)]; };
  const auto handle = [&](WatchPage p) { return out.pages[Index(p)]; };
  const auto switchTo = [&](const char* state) {
    return engine::Bind(story, &StoryController::SwitchStates, std::string(state));
  };

  // Menu: the info button opens the info page over the task page and comes back to it.
  Child(scene, page(P::Menu), "Title");
  Child(scene, page(P::Menu), "Icon");
  assert(page(P::Menu).childCount() == ::story::kInfoButtonChild && "the story finds the info button there");
  out.infoButton =
      &UIButtonOn(scene, page(P::Menu), "InfoButton", false,
                  {engine::Bind(story, &StoryController::SaveCurrentActiveCanvas, handle(P::Task)),
                   ShowPage(handle(P::Task), false), ShowPage(handle(P::Info), true)});
  UIButtonOn(scene, page(P::Menu), "HintButton", true,
             {engine::Bind(story, &StoryController::SaveCurrentActiveCanvas, handle(P::Task)),
              ShowPage(handle(P::Task), false), ShowPage(handle(P::Hint), true)});
  for (const char* name : {"Title", "Text", "Image"}) Child(scene, page(P::Info), name);
  assert(page(P::Info).childCount() == ::story::kBackButtonChild && "the story finds the back button there");
  out.infoBack = &UIButtonOn(
      scene, page(P::Info), "BackButton", false,
      {ShowPage(handle(P::Info), false), engine::Bind(story, &StoryController::BackToActiveCanvas)});
  BuildLabel(scene, {.name = "Text", .parent = &page(P::Hint), .text = "Schau auf deine Uhr!"});
  UIButtonOn(scene, page(P::Hint), "BackButton", true,
             {ShowPage(handle(P::Hint), false), engine::Bind(story, &StoryController::BackToActiveCanvas)});

  // Task page: heading and task text.
  story.label =
      BuildLabel(scene, {.name = "Label", .parent = &page(P::Task), .kind = engine::TextLabel::Kind::Rich});
  story.objectiveText = BuildLabel(
      scene, {.name = "ObjectiveText", .parent = &page(P::Task), .kind = engine::TextLabel::Kind::Rich});

  // Start page: the green arrow lets the components appear.
  engine::UIButton& start = UIButtonOn(scene, page(P::Start), "Arrow", true, {switchTo("placeSolar1")});
  start.onClick.Add(
      engine::Bind(story, &StoryController::ButtonActivationCooldown, Handle<engine::UIButton>(&start)));
  out.startArrow = &start;

  // Questions: each answer shows its feedback, hides the question and shows the arrow that goes on.
  for (size_t q = 0; q < std::size(kQuestionPages); ++q) {
    const Handle<SceneObject> question = handle(kQuestionPages[q].question);
    const Handle<SceneObject> next = handle(kQuestionPages[q].next);
    Child(scene, *question, "Text");
    for (size_t a = 0; a < 3; ++a) {
      const int answer = static_cast<int>(q * 3 + a + 1);
      out.answers[q * 3 + a] = &UIButtonOn(scene, *question, std::string(1, static_cast<char>('A' + a)), true,
                                           {engine::Bind(story, &StoryController::EvaluateAnswer, answer),
                                            ShowPage(question, false), ShowPage(next, true)});
    }
    out.continueArrows[q] = &UIButtonOn(scene, *next, "Arrow", true,
                                        {ShowPage(next, false), switchTo(kQuestionPages[q].nextState)});
  }

  BuildLabel(scene, {.name = "Text", .parent = &page(P::End), .text = "Simulation abgeschlossen"});
  out.resetButton = &UIButtonOn(scene, page(P::End), "ResetButton", true,
                                {engine::Bind(story, &StoryController::ResetApplication)});
}

// The car drives off with its animator; four wheels spin about their axles; the plugged cable fades.
void BuildCarParts(engine::Scene& scene, const Car& car, StoryController& story, StoryFlow& out) {
  SceneObject& root = *car.root;
  root.Add<engine::Animator>();
  static constexpr glm::vec3 kWheels[] = {
      {-0.7f, 0.3f, 1.2f}, {0.7f, 0.3f, 1.2f}, {-0.7f, 0.3f, -1.2f}, {0.7f, 0.3f, -1.2f}};
  for (size_t i = 0; i < std::size(kWheels); ++i) {
    auto& wheel =
        BuildObject(scene, {.name = "Wheel " + std::to_string(i), .parent = &root, .position = kWheels[i]})
            .Add<interaction::RotateSelf>();
    wheel.rotationAxis = std::string(1, 'X');
    out.wheels.emplace_back(&wheel);
  }
  SceneObject& cable =
      BuildObject(scene, {.name = "PluggedCable", .parent = &root, .position = {-0.9f, 0.8f, 0.0f}});
  cable.Add<engine::MeshRenderer>().SetSharedMaterials(Materials(scene, {"CarCable"}));
  scene.AddMaterial("CarCable").SetMainColor({0.1f, 0.1f, 0.1f, 1.0f});
  out.carCable = &cable;
  story.car = car.root;
  story.loadingCable = &cable;
}

// The day's checks, in the order they fire.
void BindObjectiveSignals(const StoryAreas& areas, const StoryFlowDef& def, StoryController& story) {
  engine::TimelinePlayer& timeline = *areas.day.timeline;
  const double secondsPerHour = timeline.duration / 24.0;
  const SignalRow<StoryController> rows[] = {
      {def.batteryHour * secondsPerHour, &StoryController::BatteryChargeObjective},
      {def.lateHour * secondsPerHour, &StoryController::WallboxObjective},
      {def.lateHour * secondsPerHour, &StoryController::TestedWithWechselrichter},
      {def.lateHour * secondsPerHour, &StoryController::ObjectiveFailed},
  };
  AddSignals<StoryController>(timeline, story, rows);
}

}  // namespace

std::span<const StoryLineDef> StoryLines() { return kLines; }

StoryFlow BuildStoryFlow(engine::Scene& scene, const StoryAreas& areas, const StoryFlowDef& def) {
  StoryFlow out;
  SceneObject& root = BuildObject(scene, {.name = "Story"});
  auto& story = root.Add<StoryController>();
  out.story = &story;
  story.avatarStartPosition = def.avatarStartPosition;
  story.avatarStartRotation = def.avatarStartRotation;
  story.timeBeforeLines = def.timeBeforeLines;
  story.timeBetweenLines = def.timeBetweenLines;
  story._daytimeCycle = areas.day.cycle;
  story._energyManagement = areas.house.energy;
  story._holoWatch = areas.watch.watch;
  out.watchAudio = &areas.watch.root->Add<engine::AudioSource>();
  out.watchAudio->clip = &kNoticeClip;
  story._holoWatchAudio = out.watchAudio;
  for (const auto& spawner : areas.spawners.objects) story.componentSpawners.push_back(spawner);

  BuildSubtitles(scene, root, def, story, out);
  SceneObject& figures = Child(scene, root, "Figures");
  out.boy = &BuildFigure(scene, figures, "AvatarM", "Boy", {-0.6f, 0.9f, 1.0f});
  out.girl = &BuildFigure(scene, figures, "AvatarW", "Girl", {-0.6f, 0.9f, 1.0f});
  story.avatarM = out.boy;
  story.avatarW = out.girl;
  story.taviSphere = out.boy->child(::story::kGuideSphereChild);
  story.avatarPosition = &Child(scene, root, "AvatarPosition");
  BuildPages(scene, areas, story, out);

  // The displays wait for the state that shows them.
  SceneObject& displays = Child(scene, root, "EnergyDisplays", false);
  displays.Add<engine::Animator>();
  story.energyDisplayComponents = &displays;
  SceneObject& clock = *areas.day.clock;
  clock.Add<engine::Animator>();
  clock.SetActive(false);
  story.clock = &clock;
  energy::EnergyManagement& energy = *areas.house.energy;
  SceneObject& battery = *energy.chargeBattery;
  battery.Add<engine::Animator>();
  battery.SetActive(false);
  story.chargeBattery = &battery;
  story.chargeIndexPercent = areas.house.root->FindChild("CarPercentPanel");
  story.chargeIndexkWh = areas.house.root->FindChild("CarKWHPanel");
  SceneObject& utility = *areas.house.root->FindChild("Utility");
  story.wirtschaftsraumPulsator = &Child(scene, utility, "Pulsator").Add<engine::Animator>();

  // The day may first be run when the story says so; its first press is the first objective.
  interaction::VRButton& start = *areas.day.start.button;
  start.interactable = false;
  start.onPressed.Add(engine::Bind(story, &StoryController::ActivateDaytimeCycle));
  BindObjectiveSignals(areas, def, story);
  BuildCarParts(scene, areas.car, story, out);
  return out;
}

}  // namespace scenes::story
