#include "scenes/story/story_flow.hpp"

#include <functional>
#include <string>

#include "energy/daytime_cycle.hpp"
#include "interaction/rotate_self.hpp"
#include "interaction/vr_button.hpp"

namespace scenes::story {

namespace {

using ::story::StoryController;

engine::AudioClip Boy(int line, float seconds) { return {"tavi_boy_" + std::to_string(line), seconds}; }
engine::AudioClip Girl(int line, float seconds) { return {"tavi_girl_" + std::to_string(line), seconds}; }

StoryLineDef Line(int index, std::string subtitle, float boySeconds, float girlSeconds,
                  std::optional<std::string> state) {
  return {std::move(subtitle), Boy(index, boySeconds), Girl(index, girlSeconds), std::move(state)};
}

// The closing line plays while the ending waits before its fade (16.3 s with the boy's voice, 14.5 s else).
const std::vector<StoryLineDef> kLines = {
    Line(0, "Hallo! Ich bin Tavi und begleite dich heute durch dein Solarhaus.", 4.0f, 3.8f, "introduction"),
    Line(1, "Auf deiner Uhr siehst du immer, was als Nächstes zu tun ist.", 3.5f, 3.4f, "getComponents"),
    Line(2, "Hier sind die Solarmodule. Nimm eins nach dem anderen.", 3.2f, 3.0f, "placeSolar1"),
    Line(3, "Setze sie auf das Dach. Achte dabei auf die Himmelsrichtung.", 3.6f, 3.5f, "placeSolar1"),
    Line(4, "Los geht's, das erste Modul liegt für dich bereit!", 2.8f, 2.7f, "placeSolar2"),
    Line(5, "Super! Jetzt lassen wir einen ganzen Tag ablaufen.", 3.0f, 3.0f, "activateDaytimeCycleOption"),
    Line(6, "Schau dir an, wie viel Strom die Module am Tag liefern.", 3.3f, 3.2f, "calculation1_1"),
    Line(7, "Auf deiner Uhr wartet eine kleine Rechenaufgabe.", 2.9f, 2.8f, "calculation1_2"),
    Line(8, "Der Strom vom Dach ist Gleichstrom. Im Haus brauchen wir Wechselstrom.", 4.2f, 4.0f,
         "activateWechselrichter"),
    Line(9, "Dafür gibt es den Wechselrichter. Bring ihn in den Hauswirtschaftsraum.", 4.0f, 3.9f,
         "placeWechselrichter"),
    Line(10, "Jetzt fließt der Sonnenstrom ins Haus!", 2.5f, 2.4f, "testedWithWechselrichter"),
    Line(11, "Aber abends scheint keine Sonne mehr.", 2.4f, 2.3f, "activateSpeicher"),
    Line(12, "Ein Speicher hebt den Strom für später auf.", 2.6f, 2.5f, "activateSpeicher2"),
    Line(13, "Der Speicher ist angeschlossen und fängt leer an.", 2.9f, 2.8f, "calculation2_1"),
    Line(14, "Noch eine Frage auf deiner Uhr.", 2.0f, 2.0f, "calculation2_2"),
    Line(15, "Mehr Module, mehr Strom. Fülle den Speicher bis zum Abend.", 3.4f, 3.3f, "testWithSpeicher"),
    Line(16, "Der Speicher ist voll! Den Rest geben wir ins Netz.", 3.1f, 3.0f, "activateWallbox1"),
    Line(17, "Oder wir laden damit unser E-Auto.", 2.2f, 2.1f, "activateWallbox1"),
    Line(18, "Stelle die Ladesäule auf den Parkplatz.", 2.3f, 2.2f, "activateWallbox2"),
    Line(19, "Das Auto hängt am Kabel.", 1.8f, 1.7f, "calculation3_1"),
    Line(20, "Wie viel Energie braucht das Auto? Rechne es auf deiner Uhr aus.", 3.6f, 3.5f,
         "calculation3_2"),
    Line(21, "Lade das Auto mit Sonnenstrom.", 2.0f, 2.0f, "testWithWallbox"),
    Line(22, "Geschafft! Das Auto ist geladen und wir fahren zu Oma und Opa. Danke fürs Mitmachen!", 12.0f,
         10.5f, "end"),
    Line(23, "Der Speicher ist noch nicht voll. Versuch es noch einmal mit mehr Modulen.", 4.0f, 3.9f, {}),
    Line(24, "Das Auto hat noch nicht genug Energie. Lass noch einen Tag laufen.", 3.8f, 3.7f, {}),
    Line(25, "Ohne Solarmodule auf dem Dach gibt es keinen Strom.", 3.0f, 2.9f, {}),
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
  for (size_t i = 0; i < def.lines.size(); ++i) {
    const StoryLineDef& line = def.lines[i];
    SceneObject& o = Child(scene, subtitles, "Line " + std::to_string(i), false);
    o.Add<engine::Animator>();
    BuildLabel(scene, {.name = "Text", .parent = &o, .text = line.subtitle});
    out.lines.emplace_back(&o);
    story.avatarLines.push_back({.text = &o,
                                 .audioBoy = line.boy.name.empty() ? nullptr : &line.boy,
                                 .audioGirl = line.girl.name.empty() ? nullptr : &line.girl,
                                 .state = line.state});
  }
}

// A narrator figure (inactive until the story chooses it): three parts, then the guide sphere at index 3.
SceneObject& BuildFigure(engine::Scene& scene, SceneObject& parent, const char* name, const char* tag,
                         const glm::vec3& position) {
  SceneObject& figure = BuildObject(
      scene, {.name = name, .parent = &parent, .position = position, .tag = tag, .active = false});
  for (const char* part : {"Body", "Head", "Propeller"}) Child(scene, figure, part);
  SceneObject& sphere = Child(scene, figure, "TaviSphere");
  sphere.Add<engine::AudioSource>();
  sphere.Add<engine::Animator>();
  return figure;
}

void BuildPages(engine::Scene& scene, const StoryAreas& areas, StoryController& story, StoryFlow& out) {
  SceneObject& pages = *areas.watch.pages;
  for (size_t i = 0; i < kPageCount; ++i) {
    const bool shown = i == kMenuPage || i == kTaskPage;
    // Above the wrist, clear of the watch's own push button.
    out.pages[i] = &BuildObject(scene, {.name = "Page " + std::to_string(i),
                                        .parent = &pages,
                                        .position = {0.0f, 0.15f, 0.0f},
                                        .active = shown});
    story.watchUI.push_back(out.pages[i]);
  }
  const auto page = [&](size_t i) -> SceneObject& { return *out.pages[i]; };
  const auto switchTo = [&](const char* state) {
    return engine::Bind(story, &StoryController::SwitchStates, std::string(state));
  };

  // Menu: the info button at child 2 opens the info page over the task page and comes back to it.
  Child(scene, page(kMenuPage), "Title");
  Child(scene, page(kMenuPage), "Icon");
  out.infoButton =
      &UIButtonOn(scene, page(kMenuPage), "InfoButton", false,
                  {engine::Bind(story, &StoryController::SaveCurrentActiveCanvas, out.pages[kTaskPage]),
                   ShowPage(out.pages[kTaskPage], false), ShowPage(out.pages[kInfoPage], true)});
  UIButtonOn(scene, page(kMenuPage), "HintButton", true,
             {engine::Bind(story, &StoryController::SaveCurrentActiveCanvas, out.pages[kTaskPage]),
              ShowPage(out.pages[kTaskPage], false), ShowPage(out.pages[kHintPage], true)});
  for (const char* name : {"Title", "Text", "Image"}) Child(scene, page(kInfoPage), name);
  out.infoBack = &UIButtonOn(
      scene, page(kInfoPage), "BackButton", false,
      {ShowPage(out.pages[kInfoPage], false), engine::Bind(story, &StoryController::BackToActiveCanvas)});
  BuildLabel(scene, {.name = "Text", .parent = &page(kHintPage), .text = "Schau auf deine Uhr!"});
  UIButtonOn(
      scene, page(kHintPage), "BackButton", true,
      {ShowPage(out.pages[kHintPage], false), engine::Bind(story, &StoryController::BackToActiveCanvas)});

  // Task page: heading and task text.
  story.label =
      BuildLabel(scene, {.name = "Label", .parent = &page(kTaskPage), .kind = engine::TextLabel::Kind::Rich});
  story.objectiveText = BuildLabel(
      scene, {.name = "ObjectiveText", .parent = &page(kTaskPage), .kind = engine::TextLabel::Kind::Rich});

  // Start page: the green arrow lets the components appear.
  engine::UIButton& start = UIButtonOn(scene, page(kStartPage), "Arrow", true, {switchTo("placeSolar1")});
  start.onClick.Add(
      engine::Bind(story, &StoryController::ButtonActivationCooldown, Handle<engine::UIButton>(&start)));
  out.startArrow = &start;

  // Questions: each answer shows its feedback, hides the question and shows the arrow that goes on, and
  // a back button that asks the question again (its state shows the question page and text once more).
  static constexpr const char* kNext[] = {"activateWechselrichter", "testWithSpeicher", "testWithWallbox"};
  static constexpr const char* kAsk[] = {"calculation1_2", "calculation2_2", "calculation3_2"};
  for (size_t q = 0; q < 3; ++q) {
    const Handle<SceneObject> question = out.pages[kQuestion1Page + q];
    const Handle<SceneObject> next = out.pages[kContinue1Page + q];
    Child(scene, *question, "Text");
    for (size_t a = 0; a < 3; ++a) {
      const int answer = static_cast<int>(q * 3 + a + 1);
      out.answers[q * 3 + a] = &UIButtonOn(scene, *question, std::string(1, static_cast<char>('A' + a)), true,
                                           {engine::Bind(story, &StoryController::EvaluateAnswer, answer),
                                            ShowPage(question, false), ShowPage(next, true)});
    }
    out.continueArrows[q] =
        &UIButtonOn(scene, *next, "Arrow", true, {ShowPage(next, false), switchTo(kNext[q])});
    out.backButtons[q] =
        &UIButtonOn(scene, *next, "BackButton", true, {ShowPage(next, false), switchTo(kAsk[q])});
  }

  BuildLabel(scene, {.name = "Text", .parent = &page(kEndPage), .text = "Simulation abgeschlossen"});
  out.resetButton = &UIButtonOn(scene, page(kEndPage), "ResetButton", true,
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
  story.taviSphere = out.boy->child(3);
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
