/*
 * Holds the table of narrated lines and builds the scene objects that present them. BuildNarration
 * creates the story controller first, then BuildSubtitles gives each line a hidden subtitle object
 * and fills the matching avatarLines entry with its text, clips and state name. Two hidden
 * narrator figures follow, and the controller gets handles to both and to one guide sphere. The
 * StoryLine value, not the place in the table, ties a subtitle, its clips and its controller entry
 * together.
 */
#include "scenes/story/narration.hpp"

#include <cassert>
#include <string>

namespace scenes::story {

namespace {

using ::story::Index;
using ::story::StoryController;
using ::story::StoryLine;
using L = StoryLine;

// The line's number becomes part of the clip name, so 5 gives tavi_boy_5 here and tavi_girl_5 in
// Girl.
engine::AudioClip Boy(int line, float seconds) { return {"tavi_boy_" + std::to_string(line), seconds}; }
engine::AudioClip Girl(int line, float seconds) { return {"tavi_girl_" + std::to_string(line), seconds}; }

// Makes one table row and takes both clip numbers from the StoryLine value. Moving a row within
// the table changes nothing, but renumbering the enum would point the rows at other clips. Passing
// {} as the state means the line has none.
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

// Shorthand for children that need just a name, a parent and an active flag; objects with a
// position or a tag go through BuildObject directly.
SceneObject& Child(engine::Scene& scene, SceneObject& parent, std::string name, bool active = true) {
  return BuildObject(scene, {.name = std::move(name), .parent = &parent, .active = active});
}

// Reads out.story and out.root, so BuildNarration must have set both before the call. It fills
// out.subtitles and out.lines as well as the controller's own list.
void BuildSubtitles(engine::Scene& scene, const NarrationDef& def, Narration& out) {
  StoryController& story = *out.story;
  SceneObject& subtitles =
      BuildObject(scene, {.name = "Subtitles", .parent = out.root.Get(), .position = {0, 1.3f, 0.9f}});
  out.subtitles = &subtitles;
  Wire(story, "subtitles", story.subtitles, &subtitles);
  // The background is built before the lines, so it is child 0 and the subtitle objects follow in
  // table order from child 1. To find the subtitle of a given StoryLine, use out.lines rather than
  // a child index.
  Wire(story, "subtitleBackground", story.subtitleBackground,
       &Child(scene, subtitles, "Background").Add<engine::Animator>());
  // Both lists get their full size before the loop, because the table may name the lines in any
  // order and each entry is then written by index.
  out.lines.resize(def.lines.size());
  story.avatarLines.resize(def.lines.size());
  // The loop takes each line by reference on purpose: the addresses of its clips are wired below,
  // and those of a loop copy would dangle after the iteration.
  for (const StoryLineDef& line : def.lines) {
    // Each line goes to the entry its name gives, whatever its place in the table.
    const size_t i = Index(line.line);
    // With n lines, n different indexes below n fill each entry exactly once. A table of three
    // lines must therefore use 0, 1 and 2; leaving out 1 would force either a repeated index or
    // one of 3 and above, and both fail here.
    assert(i < def.lines.size() && out.lines[i].Missing() &&
           "the lines name every StoryLine up to their count once");
    SceneObject& o = Child(scene, subtitles, "Line " + std::to_string(i), false);
    o.Add<engine::Animator>();
    BuildLabel(scene, {.name = "Text", .parent = &o, .text = line.subtitle});
    out.lines[i] = &o;
    ::story::StoryCanvasElement& element = story.avatarLines[i];
    // Gives the wiring the full path of the entry, such as avatarLines[4].text for index 4.
    const std::string field = "avatarLines[" + std::to_string(i) + "]";
    Wire(story, field + ".text", element.text, &o);
    // A clip with an empty name is skipped and its handle stays unwired, so a line can have one
    // voice or be a subtitle alone.
    if (!line.boy.name.empty()) Wire(story, field + ".audioBoy", element.audioBoy, &line.boy);
    if (!line.girl.name.empty()) Wire(story, field + ".audioGirl", element.audioGirl, &line.girl);
    // A state name does not identify a line: SolarPanelsHere and PanelsOnTheRoof both carry
    // placeSolar1, and the lines for missed objectives carry no state.
    element.state = line.state;
  }
}

// A narrator figure (inactive until the story chooses it): three parts, then the guide sphere.
SceneObject& BuildFigure(engine::Scene& scene, SceneObject& parent, const char* name, const char* tag,
                         const glm::vec3& position) {
  SceneObject& figure = BuildObject(
      scene, {.name = name, .parent = &parent, .position = position, .tag = tag, .active = false});
  for (const char* part : {"Body", "Head", "Propeller"}) Child(scene, figure, part);
  // The three parts take children 0 to 2, so the sphere built next becomes child 3, which
  // kGuideSphereChild has to equal. A part added or removed above means changing that constant
  // too, since BuildNarration fetches the sphere by it.
  assert(figure.childCount() == ::story::kGuideSphereChild && "the story finds the guide sphere there");
  SceneObject& sphere = Child(scene, figure, "TaviSphere");
  sphere.Add<engine::AudioSource>();
  sphere.Add<engine::Animator>();
  return figure;
}

}  // namespace

// The span points into kLines, which lives until the program ends, so the clip addresses wired
// from it stay valid. The table is filled during static initialization; another file's static
// initializer could run earlier and see it empty.
std::span<const StoryLineDef> StoryLines() { return kLines; }

Narration BuildNarration(engine::Scene& scene, const NarrationDef& def) {
  Narration out;
  SceneObject& root = BuildObject(scene, {.name = "Story"});
  out.root = &root;
  auto& story = root.Add<StoryController>();
  out.story = &story;
  story.timeBeforeLines = def.timeBeforeLines;
  story.timeBetweenLines = def.timeBetweenLines;

  BuildSubtitles(scene, def, out);
  SceneObject& figures = Child(scene, root, "Figures");
  // Both figures stand at the same position and start inactive, so activating one of them shows it
  // in the shared place.
  out.boy = &BuildFigure(scene, figures, "AvatarM", "Boy", {-0.6f, 0.9f, 1.0f});
  out.girl = &BuildFigure(scene, figures, "AvatarW", "Girl", {-0.6f, 0.9f, 1.0f});
  Wire(story, "avatarM", story.avatarM, out.boy);
  Wire(story, "avatarW", story.avatarW, out.girl);
  // The boy's sphere until the story's start chooses the figure.
  Wire(story, "taviSphere", story.taviSphere, out.boy->child(::story::kGuideSphereChild));
  Wire(story, "avatarPosition", story.avatarPosition, &Child(scene, root, "AvatarPosition"));
  return out;
}

}  // namespace scenes::story
