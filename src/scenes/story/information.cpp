/*
 * Builds the story's information displays and provides two helpers that add information panels to
 * a component. BuildInformation runs four steps, each of which creates objects, wires interaction
 * scripts to them and stores the handles in one Information; no step reads what another stored.
 * The hologram step finds devices and lamps by their paths below the house, so the house must have
 * been built with its displays. The meter's template calls both helpers on each instance.
 */
#include "scenes/story/information.hpp"

#include "engine/audio.hpp"
#include "engine/physics.hpp"
#include "engine/rotation.hpp"
#include "interaction/camera_sway.hpp"
#include "interaction/easter_egg.hpp"
#include "interaction/local_rotator.hpp"
#include "interaction/mesh_renderer_order.hpp"
#include "interaction/rotation_copier.hpp"
#include "interaction/rotation_smoother.hpp"
#include "interaction/wall_remover.hpp"

namespace scenes::story {

namespace {

// Kept at namespace scope because the duck's audio source is wired to its address.
const engine::AudioClip kQuack{"Quack", 0.6f};

// The renderers of these objects under the house make up the hologram groups.
struct GroupRow {
  const char* id;
  std::vector<const char*> roots;  // paths below "House"
};
// The paths must match the object names that the house's builder uses, and the ids are what
// kHologramScenes refers to.
const GroupRow kGroups[] = {
    {"Devices", {"TV", "Oven", "Washer"}},
    {"Lamps", {"Lamp 0", "Lamp 1", "Lamp 2", "Lamp 3", "Lamp 4", "Lamp 5"}},
};
// Groups are named by their id in kGroups, so renaming one means changing both tables. The first
// scene names no group.
const interaction::HologramScene kHologramScenes[] = {
    {"Hologram", {}},
    {"Devices", {"Devices"}},
    {"Everything", {"Devices", "Lamps"}},
};

// The script goes on an object of its own, not on the canvas, so it stays active while the canvas
// is hidden. The canvas is deactivated only after its components and label exist.
void BuildNamePanel(engine::Scene& scene, Information& info) {
  SceneObject& canvas = BuildObject(scene, {.name = "NamePanelCanvas", .position = {0.5f, 1.4f, 0.8f}});
  canvas.Add<engine::Animator>();
  canvas.Add<interaction::CameraSway>();
  auto text =
      BuildLabel(scene, {.name = "NamePanelText", .parent = &canvas, .kind = engine::TextLabel::Kind::Rich});
  canvas.SetActive(false);
  auto& panel = BuildObject(scene, {.name = "NamePanel"}).Add<interaction::ComponentInfo>();
  Wire(panel, "infoCanvas", panel.infoCanvas, &canvas);
  Wire(panel, "infoCanvasAnimator", panel.infoCanvasAnimator, canvas.Get<engine::Animator>());
  Wire(panel, "componentInfoText", panel.componentInfoText, text);
  info.namePanel = &panel;
}

void BuildMeter(engine::Scene& scene, Information& info) {
  const engine::ObjectTemplate meter{
      "ZweirichtungszaehlerGrabbable", [](SceneObject& o) {
        // Lives until the lambda ends, so it also spans the wiring done inside the two panel
        // helpers.
        const WiringPlan::Context wirings("template ZweirichtungszaehlerGrabbable");
        // Has to be added before AddLookAtPanel, which fetches it from the component.
        o.Add<vr::Grabbable>();
        // Built before the panels so that it is the first child: the look-at panel's visibility
        // test reads the renderer there, and both helpers add children of their own.
        BuildObject(o.scene(), {.name = "Body", .parent = &o}).Add<engine::MeshRenderer>().boundsSize =
            glm::vec3(0.15f);
        AddTwoHandedCanvas(o);
        AddLookAtPanel(o);
      }};
  info.meter = &scene.Instantiate(meter, {-0.3f, 1.35f, 0.8f}, engine::EulerRotation({0, -90, 0}));
}

void BuildHolograms(engine::Scene& scene, const House& house, Information& info) {
  SceneObject& root = BuildObject(scene, {.name = "Holograms"});
  auto& groups = root.Add<interaction::HologramGroupsManager>();
  for (const GroupRow& row : kGroups) {
    interaction::HologramGroup group{row.id, {}, {}};
    // The size before the push is the index this group will get, so "Lamps", added second, is
    // wired as "_hologramGroups[1]._rootTransforms".
    const std::string field =
        "_hologramGroups[" + std::to_string(groups._hologramGroups.size()) + "]._rootTransforms";
    for (const char* path : row.roots)
      WireInto(groups, field, group._rootTransforms, house.root->FindPath(path));
    groups._hologramGroups.push_back(std::move(group));
  }
  // Comes after the groups manager, because it is wired to it. The scene table is copied into the
  // manager's own list.
  auto& scenesManager = root.Add<interaction::HologramScenesManager>();
  scenesManager._hologramScenes.assign(std::begin(kHologramScenes), std::end(kHologramScenes));
  Wire(scenesManager, "_hologramGroupsManager", scenesManager._hologramGroupsManager, &groups);
  // A glass sheet over the model, drawn after it.
  SceneObject& glass = BuildObject(scene, {.name = "HologramGlass", .parent = &root, .position = {3, 1, 6}});
  glass.Add<engine::MeshRenderer>();
  glass.Add<interaction::MeshRendererOrder>().Order = 1;
  info.hologramGroups = &groups;
  info.hologramScenes = &scenesManager;
}

void BuildDisplayScripts(engine::Scene& scene, const House& house, Information& info) {
  // The front walls of the model step aside while a hand reaches into the house.
  SceneObject& walls = BuildObject(scene, {.name = "Walls", .parent = house.root.Get()});
  for (const char* name : {"Wall Front", "Wall Left", "Wall Right"}) {
    BuildObject(scene, {.name = name, .parent = &walls}).Add<engine::MeshRenderer>();
  }
  // Spans x from -0.5 to 6.5, y from 0 to 1 and z from 4.5 to 7.5 in the house's space, which
  // takes in all the roof anchors. It is a trigger so that it detects a hand without blocking it.
  auto& reach = BuildObject(scene, {.name = "ReachZone", .parent = &walls, .position = {3, 0.5f, 6}})
                    .Add<engine::BoxCollider>();
  reach.size = {7, 1, 3};
  reach.isTrigger = true;
  auto& remover = walls.Add<interaction::WallRemover>();
  Wire(remover, "_handBoxValidPos", remover._handBoxValidPos, &reach);
  info.walls = &walls;

  // A crank turns the model's turntable; let go, it coasts; the compass follows its heading.
  SceneObject& turntable = BuildObject(scene, {.name = "Turntable", .position = {3, 0, 6}});
  SceneObject& crank = *BuildGrabbable(scene, {.name = "Crank", .position = {-1.5f, 1.0f, 1.0f}}).object;
  // The script sits on the crank but acts on the turntable. The compass reads the turntable rather
  // than the crank, so it also follows while the model coasts.
  auto& smoother = crank.Add<interaction::RotationSmoother>();
  Wire(smoother, "smoothedTransform", smoother.smoothedTransform, &turntable);
  auto& compass = BuildObject(scene, {.name = "Compass", .position = {-1.5f, 1.2f, 1.2f}})
                      .Add<interaction::RotationCopier>();
  compass._copyZ = true;
  Wire(compass, "_copyTransform", compass._copyTransform, &turntable);
  info.turntable = &turntable;

  auto& sign =
      BuildObject(scene, {.name = "Sign", .position = {0, 2.2f, 2.5f}}).Add<interaction::LocalRotator>();
  sign.MaxAngle = 5;
  // The curve begins and ends at 0, so the loop repeats without a jump; in between it peaks at 1
  // after a quarter and at -1 after three quarters, swinging the sign to both sides.
  sign.Curve = {{0, 0, 0, 0}, {0.25f, 1, 0, 0}, {0.75f, -1, 0, 0}, {1, 0, 0, 0}};
  sign.LoopLength = 4;
  sign.Axis = {0, 0, 1};

  // At x = -1 the duck lies outside the reach zone, which begins at x = -0.5, so reaching for it
  // alone need not enter that zone.
  SceneObject& duck =
      BuildObject(scene, {.name = "Duck", .parent = house.root.Get(), .position = {-1, 0.2f, 5}});
  auto& trigger = duck.Add<engine::BoxCollider>();
  trigger.size = glm::vec3(0.1f);
  trigger.isTrigger = true;
  auto& quack = duck.Add<engine::AudioSource>();
  Wire(quack, "clip", quack.clip, &kQuack);
  duck.Add<interaction::EasterEgg>();
}

}  // namespace

Handle<interaction::ObjectCanvas> AddTwoHandedCanvas(SceneObject& component, const TwoHandedCanvasDef& def) {
  engine::Scene& scene = component.scene();
  // Replaces whatever tag the component's object had, so a tag set before this call is lost.
  component.SetTag(interaction::ObjectCanvas::kIdleTag);
  SceneObject& canvas = BuildObject(scene, {.name = "InfoCanvas", .parent = &component, .active = false});
  BuildLabel(scene, {.name = "InfoText", .parent = &canvas, .kind = engine::TextLabel::Kind::Rich});
  SceneObject& activation =
      BuildObject(scene, {.name = "InfoCanvasActivation", .parent = &component, .active = false});
  // Added once the canvas and the activation object exist, since it is wired to both. The button
  // follows it because its press is bound to this script.
  auto& oc = component.Add<interaction::ObjectCanvas>();
  Wire(oc, "infoCanvas", oc.infoCanvas, &canvas);
  Wire(oc, "informationCanvasAnimator", oc.informationCanvasAnimator, &canvas.Add<engine::Animator>());
  Wire(oc, "infoCanvasActivation", oc.infoCanvasActivation, &activation);
  oc.activationRange = def.activationRange;
  oc.pointingRange = def.pointingRange;
  oc.openAngle = def.openAngle;
  oc.positionRight = def.positionRight;
  oc.positionLeft = def.positionLeft;
  // A child of the activation object, so it is hidden until that is shown. Each press toggles the
  // canvas, which is a sibling and not below the button's parent.
  BuildButton(scene, {.name = "InfoButton",
                      .parent = &activation,
                      .position = def.button,
                      .onPressed = {engine::Bind(oc, &interaction::ObjectCanvas::ToggleCanvas)}});
  return &oc;
}

// The component must already carry its Grabbable and its renderer child. The panel is appended as
// a further child, so calling this first would make the panel the first child.
Handle<interaction::ComponentInformation> AddLookAtPanel(SceneObject& component, const LookAtPanelDef& def) {
  engine::Scene& scene = component.scene();
  SceneObject& panel =
      BuildObject(scene, {.name = "InfoPanel", .parent = &component, .position = def.position});
  BuildLabel(scene, {.name = "InfoPanelText", .parent = &panel, .kind = engine::TextLabel::Kind::Rich});
  BuildObject(scene, {.name = "InfoPanelImage", .parent = &panel}).Add<engine::UIImage>();
  // Hidden only once the label and image are in place. The script goes on the component, not the
  // panel, and so is not deactivated with it.
  panel.SetActive(false);
  auto& info = component.Add<interaction::ComponentInformation>();
  Wire(info, "component", info.component, component.Get<vr::Grabbable>());
  Wire(info, "infoCanvas", info.infoCanvas, &panel);
  info.openAngle = def.openAngle;
  info.viewRange = def.viewRange;
  return &info;
}

// Dereferences house.root, so the house has to exist first; the walls and the duck are added below
// it.
Information BuildInformation(engine::Scene& scene, const House& house) {
  Information info;
  BuildNamePanel(scene, info);
  BuildMeter(scene, info);
  BuildHolograms(scene, house, info);
  BuildDisplayScripts(scene, house, info);
  return info;
}

}  // namespace scenes::story
