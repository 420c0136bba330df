#include "scenes/tutorial/tutorial_room.hpp"

#include <array>
#include <string>

#include "engine/animator.hpp"
#include "engine/audio.hpp"
#include "engine/event.hpp"
#include "engine/physics.hpp"
#include "engine/renderer.hpp"
#include "interaction/holo_watch.hpp"
#include "interaction/rotate_self.hpp"
#include "interaction/vr_button.hpp"
#include "story/tutorial.hpp"
#include "vr/grab_manager.hpp"
#include "vr/grabbable.hpp"
#include "vr/placement_anchor.hpp"

namespace scenes::tutorial {

namespace {

const engine::AudioClip kNotificationClip{"Notification", 0.6f};

const std::array<const char*, 6> kSlides = {
    "Willkommen! Hier lernst du, wie du dich bewegst und was du greifen kannst. Drücke auf \"Weiter\".",
    "Greife mit einer Hand nach dem Jungen oder dem Mädchen.",
    "Stelle die Figur auf den leuchtenden Platz vor dir. Sie wird deine Erzählstimme.",
    "Drücke den Knopf, um deine Uhr zu aktivieren.",
    "Mit dem Knopf an deinem linken Handgelenk öffnest und schließt du die Uhr.",
    "Drücke auf \"Start\", um zu beginnen.",
};

struct FigureDef {
  const char* name;  // also its tag and placement tag
  glm::vec3 startAnchor;
};
const std::array<FigureDef, 2> kFigures = {{{"Boy", {-0.35f, 1.0f, 0.6f}}, {"Girl", {0.35f, 1.0f, 0.6f}}}};

const glm::vec3 kAvatarAnchor{0.0f, 1.0f, 0.85f};

engine::SceneObject& Object(engine::Scene& scene, const std::string& name, engine::SceneObject* parent,
                            glm::vec3 position, bool active = true) {
  engine::SceneObject& o = scene.CreateObject(name, parent);
  o.SetLocalPosition(position);
  o.SetActive(active);
  return o;
}

engine::TextLabel& Label(engine::SceneObject& o, const std::string& text) {
  auto& label = o.Add<engine::TextLabel>(engine::TextLabel::Kind::Rich);
  label.text = text;
  return label;
}

engine::UIButton& Button(engine::Scene& scene, const std::string& name, engine::SceneObject& panel,
                         glm::vec3 position, std::function<void()> onClick) {
  engine::SceneObject& o = Object(scene, name, &panel, position);
  o.Add<engine::UIImage>();
  Label(o, name);
  auto& button = o.Add<engine::UIButton>();
  button.onClick.Add(std::move(onClick));
  return button;
}

vr::PlacementAnchor& Anchor(engine::Scene& scene, const std::string& name, const std::string& tag,
                            glm::vec3 position, std::vector<std::string> compatibleTags) {
  engine::SceneObject& o = Object(scene, name, nullptr, position);
  o.SetTag(tag);
  auto& anchor = o.Add<vr::PlacementAnchor>();
  anchor.compatibleTags = std::move(compatibleTags);
  anchor.snapRadius = 0.15f;
  return anchor;
}

// A figure: a body to hold and a propeller that spins while it stands on the avatar anchor.
vr::Grabbable& Figure(engine::Scene& scene, const FigureDef& def) {
  engine::SceneObject& o = Object(scene, def.name, nullptr, def.startAnchor);
  o.SetTag(def.name);
  auto& figure = o.Add<vr::Grabbable>();
  figure.placementTag = def.name;
  figure.grabbable = false;
  Object(scene, "Body", &o, {0, 0.1f, 0}).Add<engine::Renderer>().boundsSize = {0.08f, 0.2f, 0.08f};
  auto& spinner = Object(scene, "Propeller", &o, {0, 0.22f, 0}).Add<interaction::RotateSelf>();
  spinner.rotationAxis = "Y";
  spinner.rotationSpeed = 180.0f;
  return figure;
}

// The wrist watch on the left wrist. Its push button both toggles the watch and, in the tutorial, activates
// it: the tutorial lets it take presses only from step 3 on.
void BuildWatch(engine::Scene& scene, engine::SceneObject& leftHand, story::Tutorial& tutorial,
                TutorialRoom& room) {
  engine::SceneObject& o = Object(scene, "Watch", &leftHand, {0, 0.03f, 0});
  auto& watch = o.Add<interaction::HoloWatch>();
  watch.leftWrist = &leftHand;
  watch.maxAngleDeviation = 40;
  watch.holoProjector = &Object(scene, "Projector", &o, {0, 0.01f, 0});
  engine::SceneObject& canvas = Object(scene, "Watch Canvas", &o, {0, 0.12f, 0}, false);
  watch.watchCanvas = &canvas;
  watch.watchCanvasAnimator = &canvas.Add<engine::Animator>();
  canvas.Add<engine::UIImage>();
  engine::SceneObject& shimmer = Object(scene, "Shimmer", &o, {0, 0.06f, 0}, false);
  shimmer.Add<engine::Animator>();
  watch.shimmer = &shimmer;
  engine::SceneObject& marker = Object(scene, "Notification", &o, {0, 0.05f, 0}, false);
  watch.notification = &marker;
  tutorial.notification = &marker;
  auto& audio = o.Add<engine::AudioSource>();
  audio.clip = &kNotificationClip;
  tutorial.holoWatchAudio = &audio;

  engine::SceneObject& buttonObject = Object(scene, "Watch Button", &o, {0.03f, 0.02f, 0.0f});
  buttonObject.Add<engine::MeshRenderer>().boundsSize = glm::vec3(0.03f);
  auto& box = buttonObject.Add<engine::BoxCollider>();
  box.size = glm::vec3(0.03f);
  box.isTrigger = true;
  auto& button = buttonObject.Add<interaction::VRButton>();
  button.onPressed.Add(engine::Bind(watch, &interaction::HoloWatch::ToggleWatch));
  button.onPressed.Add(engine::Bind(tutorial, &story::Tutorial::ActivateWatch));
  watch.holoCanvasActivator = &button;
  room.watchActivationButton = tutorial.watchActivationButton = &button;
  room.watch = &watch;
}

}  // namespace

TutorialRoom BuildTutorialRoom(engine::Scene& scene, engine::SceneObject& head,
                               engine::SceneObject& leftHand) {
  TutorialRoom room;
  engine::SceneObject& root = Object(scene, "Tutorial", nullptr, {0, 0, 0});
  story::Tutorial& tutorial = root.Add<story::Tutorial>();
  room.tutorial = &tutorial;
  tutorial.avatarStartPosition = {0.0f, 0.0f, -0.3f};

  engine::SceneObject& panel = Object(scene, "Tutorial Panel", nullptr, {0, 1.5f, 1.3f});
  for (size_t k = 0; k < kSlides.size(); ++k) {
    engine::SceneObject& slide = Object(scene, "Slide " + std::to_string(k), &panel, {0, 0.1f, 0}, k == 0);
    Label(slide, kSlides[k]);
    tutorial.tutorialSlides.emplace_back(&slide);
  }
  room.forwardButton = &Button(scene, "Weiter", panel, {0.3f, -0.25f, 0},
                               engine::Bind(tutorial, &story::Tutorial::TutorialForward));
  room.backButton = &Button(scene, "Zurück", panel, {-0.3f, -0.25f, 0},
                            engine::Bind(tutorial, &story::Tutorial::TutorialBack));
  room.startButton =
      &Button(scene, "Start", panel, {0, -0.4f, 0}, engine::Bind(tutorial, &story::Tutorial::StartTav));
  tutorial.forwardButton = room.forwardButton;
  tutorial.backButton = room.backButton;
  tutorial.startButton = room.startButton;

  engine::SceneObject& avatarPanel = Object(scene, "Avatar Position Panel", nullptr, {-0.7f, 1.4f, 1.0f});
  avatarPanel.Add<engine::UIImage>();
  Label(Object(scene, "Hinweis", &avatarPanel, {0, 0, 0}),
        "Stick vor und zurück: näher heran oder weiter weg. Stick links und rechts: tiefer oder höher. "
        "Taste A: zurück zum Start.");
  tutorial.setAvatarPosition = &avatarPanel;

  room.avatarAnchor = &Anchor(scene, "Avatar Anchor", "AvatarAnchor", kAvatarAnchor, {"Boy", "Girl"});
  engine::SceneObject& anchorObject = room.avatarAnchor->object();
  tutorial.anchorBoy = &Object(scene, "Boy Preview", &anchorObject, {0, 0, 0}, false);
  tutorial.anchorGirl = &Object(scene, "Girl Preview", &anchorObject, {0, 0, 0}, false);

  std::array<vr::PlacementAnchor*, 2> startAnchors{};
  std::array<vr::Grabbable*, 2> figures{};
  for (size_t i = 0; i < kFigures.size(); ++i) {
    const FigureDef& def = kFigures[i];
    startAnchors[i] =
        &Anchor(scene, std::string("Start Anchor ") + def.name, "StartAnchor", def.startAnchor, {def.name});
    Object(scene, "Halo", &startAnchors[i]->object(), {0, 0, 0}, false);
    figures[i] = &Figure(scene, def);
  }
  room.boy = tutorial.boyAvatar = figures[0];
  room.girl = tutorial.girlAvatar = figures[1];
  room.startAnchorBoy = tutorial.startAnchorBoy = startAnchors[0];
  room.startAnchorGirl = tutorial.startAnchorGirl = startAnchors[1];
  tutorial.haloAnchorBoy = startAnchors[0]->object().FindChild("Halo");
  tutorial.haloAnchorGirl = startAnchors[1]->object().FindChild("Halo");
  // The figures stand on their start anchors at load.
  if (vr::GrabManager* grabs = scene.FindActive<vr::GrabManager>()) {
    for (size_t i = 0; i < figures.size(); ++i) grabs->PlaceOnAnchor(*figures[i], *startAnchors[i]);
  }

  BuildWatch(scene, leftHand, tutorial, room);

  engine::SceneObject& blackScreen = Object(scene, "Black Screen", &head, {0, 0, 0.1f}, false);
  blackScreen.Add<engine::UIImage>().color = {0, 0, 0, 1};
  tutorial.blackScreen = &blackScreen;
  return room;
}

}  // namespace scenes::tutorial
