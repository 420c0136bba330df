/*
 * Builds the tutorial's objects and connects them to one Tutorial script. The script is created
 * before everything else, so that each build step can bind button presses to it and fill its
 * fields with the objects just made. The same objects are also stored in the TutorialRoom that is
 * returned, by plain assignment, so those handles are set even when a wiring plan leaves a script
 * field out. The avatar rig must already exist, since its hand, head and grab manager are used
 * here.
 */
#include "scenes/tutorial/tutorial_room.hpp"

#include <array>
#include <string>

#include "engine/audio.hpp"
#include "engine/event.hpp"
#include "interaction/holo_watch.hpp"
#include "interaction/rotate_self.hpp"
#include "interaction/vr_button.hpp"
#include "scenes/watch.hpp"
#include "story/tutorial.hpp"
#include "vr/grab_manager.hpp"
#include "vr/grabbable.hpp"
#include "vr/placement_anchor.hpp"

namespace scenes::tutorial {

namespace {

using story::Tutorial;

// The audio source is wired to the address of this clip, so it has to outlive the scene; at
// namespace scope it does.
const engine::AudioClip kNotificationClip{"Notification", 0.6f};

// The place in this array becomes the number in the slide's name and its entry in tutorialSlides,
// so a text that moves here also moves in the order the script sees.
const std::array<const char*, 6> kSlides = {
    "Willkommen! Hier lernst du, wie du dich bewegst und was du greifen kannst. Drücke auf \"Weiter\".",
    "Greife mit einer Hand nach dem Jungen oder dem Mädchen.",
    "Stelle die Figur auf den leuchtenden Platz vor dir. Sie wird deine Erzählstimme.",
    "Drücke den Knopf an deiner Uhr, um sie zu aktivieren.",
    "Mit dem Knopf an deinem linken Handgelenk öffnest und schließt du die Uhr.",
    "Drücke auf \"Start\", um zu beginnen.",
};

// One button of the instruction panel. The name serves both as the object's name and as the
// visible label, and the operation is called on the Tutorial passed to PanelButton.
struct UIButtonRow {
  const char* name;
  glm::vec3 position;  // on the instruction panel
  void (Tutorial::*operation)();
  // As the step machine sets it at step 0. It first runs in the frame update, after the first frame's
  // presses, so a button built pressable could be pressed once after every load.
  bool interactable;
};
// BuildPanel picks these rows by index: 0 is the forward button, 1 the back button and 2 the start
// button. A new order here would wire the wrong button into the script.
const std::array<UIButtonRow, 3> kPanelButtons = {{
    {"Weiter", {0.3f, -0.25f, 0}, &Tutorial::TutorialForward, true},
    {"Zurück", {-0.3f, -0.25f, 0}, &Tutorial::TutorialBack, false},
    {"Start", {0, -0.4f, 0}, &Tutorial::StartTav, false},
}};

// The figures' tags are also their placement tags: each start anchor takes its own figure only.
const std::array<AnchorDef, 3> kAnchors = {{
    {.name = "Start Anchor Boy",
     .tag = "StartAnchor",
     .position = {-0.35f, 1, 0.6f},
     .compatibleTags = {"Boy"},
     .snapRadius = 0.15f},
    {.name = "Start Anchor Girl",
     .tag = "StartAnchor",
     .position = {0.35f, 1, 0.6f},
     .compatibleTags = {"Girl"},
     .snapRadius = 0.15f},
    {.name = "Avatar Anchor",
     .tag = "AvatarAnchor",
     .position = {0, 1, 0.85f},
     .compatibleTags = {"Boy", "Girl"},
     .snapRadius = 0.15f},
}};

// Builds one button from its row: an object with an image, a label child and the clickable part.
// The press is bound to the given Tutorial, which must therefore exist by now.
engine::UIButton& PanelButton(engine::Scene& scene, SceneObject& panel, const UIButtonRow& row, Tutorial& t) {
  SceneObject& o = BuildObject(scene, {.name = row.name, .parent = &panel, .position = row.position});
  o.Add<engine::UIImage>();
  BuildLabel(scene, {.name = "Text", .parent = &o, .text = row.name, .kind = engine::TextLabel::Kind::Rich});
  auto& button = o.Add<engine::UIButton>();
  button.interactable = row.interactable;
  WireBinding(button, "onClick", button.onClick, engine::Bind(t, row.operation));
  return button;
}

// Builds both panels. The instruction panel holds all slides at the same place, one over the
// other, so only one of them should be active at a time.
void BuildPanel(engine::Scene& scene, Tutorial& tutorial, TutorialRoom& room) {
  SceneObject& panel = BuildObject(scene, {.name = "Tutorial Panel", .position = {0, 1.5f, 1.3f}});
  for (size_t k = 0; k < kSlides.size(); ++k) {
    // Only slide 0 starts active; the comparison k == 0 is false for slides 1 to 5.
    SceneObject& slide = BuildObject(
        scene,
        {.name = "Slide " + std::to_string(k), .parent = &panel, .position = {0, 0.1f, 0}, .active = k == 0});
    BuildLabel(scene,
               {.name = "Text", .parent = &slide, .text = kSlides[k], .kind = engine::TextLabel::Kind::Rich});
    // If a wiring plan leaves a slide out, WireInto still appends an empty entry. Without slide 2,
    // for example, slide 3 remains entry 3.
    WireInto(tutorial, "tutorialSlides", tutorial.tutorialSlides, &slide);
  }
  room.forwardButton = &PanelButton(scene, panel, kPanelButtons[0], tutorial);
  room.backButton = &PanelButton(scene, panel, kPanelButtons[1], tutorial);
  room.startButton = &PanelButton(scene, panel, kPanelButtons[2], tutorial);
  // Wirings are numbered in the order they are reached, so a Wire call moved or inserted here
  // shifts the numbers of those after it in this build.
  Wire(tutorial, "forwardButton", tutorial.forwardButton, room.forwardButton);
  Wire(tutorial, "backButton", tutorial.backButton, room.backButton);
  Wire(tutorial, "startButton", tutorial.startButton, room.startButton);

  SceneObject& avatarPanel =
      BuildObject(scene, {.name = "Avatar Position Panel", .position = {-0.7f, 1.4f, 1.0f}});
  avatarPanel.Add<engine::UIImage>();
  BuildLabel(scene,
             {.name = "Hinweis",
              .parent = &avatarPanel,
              .text = "Stick vor und zurück: näher heran oder weiter weg. Stick links und rechts: tiefer "
                      "oder höher. Taste A: zurück zum Start.",
              .kind = engine::TextLabel::Kind::Rich});
  Wire(tutorial, "setAvatarPosition", tutorial.setAvatarPosition, &avatarPanel);
}

// A figure on its start anchor: a body to hold and a propeller that spins while it stands on the avatar
// anchor; a halo at the start anchor and a preview at the avatar anchor.
vr::Grabbable& BuildFigure(engine::Scene& scene, const std::string& name, vr::PlacementAnchor& start,
                           vr::PlacementAnchor& avatarAnchor) {
  // The figure starts at its anchor's position and cannot be grabbed yet. Its placement tag is its
  // name: "Boy" is listed by the boy's start anchor and by the avatar anchor, but not by the
  // girl's start anchor.
  const GrabbableObject figure = BuildGrabbable(scene, {.name = name,
                                                        .position = start.object().position(),
                                                        .placementTag = name,
                                                        .grabbable = false,
                                                        .materials = {name}});
  figure.object->SetTag(name);
  // As a child of the figure, the propeller moves along with it, 0.22 above the figure's origin.
  SceneObject& propeller =
      BuildObject(scene, {.name = "Propeller", .parent = figure.object.Get(), .position = {0, 0.22f, 0}});
  auto& spinner = propeller.Add<interaction::RotateSelf>();
  spinner.rotationAxis = "Y";
  spinner.rotationSpeed = 180.0f;
  // Halo and preview belong to the anchors and not to the figure, so they stay in place when the
  // figure is carried away. Both start hidden.
  BuildObject(scene, {.name = "Halo", .parent = &start.object(), .active = false});
  // Both figures put a preview under the same avatar anchor, so the name carries the figure's name
  // to tell the two apart.
  BuildObject(scene, {.name = name + " Preview", .parent = &avatarAnchor.object(), .active = false});
  return *figure.grabbable;
}

// Anchors come first, because each figure is built at its start anchor and hangs its halo and
// preview on the anchors. The script's fields follow, and the placement comes last.
void BuildFigures(engine::Scene& scene, const AvatarRig& rig, Tutorial& tutorial, TutorialRoom& room) {
  // The result is used in the order of kAnchors: 0 is the boy's start, 1 the girl's start and 2
  // the shared avatar anchor.
  const auto anchors = BuildAnchors(scene, kAnchors);
  room.startAnchorBoy = anchors[0];
  room.startAnchorGirl = anchors[1];
  room.avatarAnchor = anchors[2];
  room.boy = &BuildFigure(scene, "Boy", *anchors[0], *anchors[2]);
  room.girl = &BuildFigure(scene, "Girl", *anchors[1], *anchors[2]);
  Wire(tutorial, "startAnchorBoy", tutorial.startAnchorBoy, room.startAnchorBoy);
  Wire(tutorial, "startAnchorGirl", tutorial.startAnchorGirl, room.startAnchorGirl);
  Wire(tutorial, "boyAvatar", tutorial.boyAvatar, room.boy);
  Wire(tutorial, "girlAvatar", tutorial.girlAvatar, room.girl);
  // Halos and previews are looked up by the names BuildFigure gives them, so a name changed there
  // must be changed here too.
  Wire(tutorial, "haloAnchorBoy", tutorial.haloAnchorBoy, anchors[0]->object().FindChild("Halo"));
  Wire(tutorial, "haloAnchorGirl", tutorial.haloAnchorGirl, anchors[1]->object().FindChild("Halo"));
  Wire(tutorial, "anchorBoy", tutorial.anchorBoy, anchors[2]->object().FindChild("Boy Preview"));
  Wire(tutorial, "anchorGirl", tutorial.anchorGirl, anchors[2]->object().FindChild("Girl Preview"));
  // The figures stand on their start anchors at load.
  rig.grabManager->PlaceOnAnchor(*room.boy, *anchors[0]);
  rig.grabManager->PlaceOnAnchor(*room.girl, *anchors[1]);
}

// The wrist watch of the scenes with the tutorial's additions: its push button also activates the watch
// (the tutorial lets it take presses only from step 3 on), and it carries the notification sound.
void BuildTutorialWatch(engine::Scene& scene, const AvatarRig& rig, Tutorial& tutorial, TutorialRoom& room) {
  // The default WatchDef has no notice clip, so BuildWatch adds no audio source; the tutorial's
  // own one is added below.
  const Watch watch = BuildWatch(scene, rig);
  interaction::VRButton& button = *watch.button.button;
  // BuildWatch has already bound ToggleWatch to this button. This binding joins the same list, so
  // one press does both.
  WireBinding(button, "onPressed", button.onPressed, engine::Bind(tutorial, &Tutorial::ActivateWatch));
  Wire(tutorial, "notification", tutorial.notification, watch.notification);
  auto& audio = watch.root->Add<engine::AudioSource>();
  Wire(audio, "clip", audio.clip, &kNotificationClip);
  Wire(tutorial, "holoWatchAudio", tutorial.holoWatchAudio, &audio);
  room.watchActivationButton = watch.button.button;
  Wire(tutorial, "watchActivationButton", tutorial.watchActivationButton, room.watchActivationButton);
  room.watch = watch.watch;
}

}  // namespace

// The script must be added before the three build steps, which all take it by reference; each step
// fills its own part of the room's handles.
TutorialRoom BuildTutorialRoom(engine::Scene& scene, const AvatarRig& rig) {
  TutorialRoom room;
  SceneObject& root = BuildObject(scene, {.name = "Tutorial"});
  Tutorial& tutorial = root.Add<Tutorial>();
  room.tutorial = &tutorial;
  // This lies 0.3 behind the origin on z, so the avatar anchor at z 0.85 is 1.15 further along
  // that axis and the instruction panel at z 1.3 is 1.6 further.
  tutorial.avatarStartPosition = {0.0f, 0.0f, -0.3f};
  BuildPanel(scene, tutorial, room);
  BuildFigures(scene, rig, tutorial, room);
  BuildTutorialWatch(scene, rig, tutorial, room);
  // Hung on the head, the screen follows the view at a distance of 0.1. It starts inactive, so the
  // opaque black image does not cover the scene at load.
  SceneObject& blackScreen = BuildObject(
      scene, {.name = "Black Screen", .parent = rig.head.Get(), .position = {0, 0, 0.1f}, .active = false});
  blackScreen.Add<engine::UIImage>().color = {0, 0, 0, 1};
  Wire(tutorial, "blackScreen", tutorial.blackScreen, &blackScreen);
  return room;
}

}  // namespace scenes::tutorial
