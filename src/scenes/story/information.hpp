#pragma once

#include <glm/glm.hpp>

#include "interaction/component_info.hpp"
#include "interaction/component_information.hpp"
#include "interaction/hologram_groups_manager.hpp"
#include "interaction/hologram_scenes_manager.hpp"
#include "interaction/object_canvas.hpp"
#include "scenes/builders.hpp"
#include "scenes/story/house.hpp"

namespace scenes::story {

// The two-handed information canvas on a component's object: "InfoCanvas" (animator) and
// "InfoCanvasActivation" with its push button "InfoButton", both hidden at load, as children.
struct TwoHandedCanvasDef {
  float activationRange = 0.3f;  // world units
  float pointingRange = 0.4f;
  float openAngle = 60.0f;                       // degrees
  glm::vec3 positionRight{-0.25f, 0.15f, 0.0f};  // the canvas beside the free hand
  glm::vec3 positionLeft{0.25f, 0.15f, 0.0f};
  glm::vec3 button{0.0f, 0.12f, 0.0f};
};
Handle<interaction::ObjectCanvas> AddTwoHandedCanvas(SceneObject& component,
                                                     const TwoHandedCanvasDef& def = {});

// The look-at panel on a component's object: "InfoPanel" with a rich label and an image, hidden at load.
// The component's first child must carry its renderer (the visibility test reads it).
struct LookAtPanelDef {
  float openAngle = 60.0f;  // degrees, full opening
  float viewRange = 1.0f;   // world units
  glm::vec3 position{0.0f, 0.2f, 0.0f};
};
Handle<interaction::ComponentInformation> AddLookAtPanel(SceneObject& component,
                                                         const LookAtPanelDef& def = {});

// The story's information displays: the grabbed-object name panel, a bidirectional meter on the table with
// both information panels, the hologram groups and scenes of the house, and the small display scripts (the
// walls hidden while a hand reaches into the house, a turntable with its crank, a swinging sign, a hidden
// duck that quacks once).
// Scene data: the meter carries both component panels (AddTwoHandedCanvas and AddLookAtPanel serve any
// component template); the hologram groups are the house's devices and its lamps, with three hologram
// scenes. In this scene's metre-sized units the two-handed canvas uses ranges of 0.3 and 0.4.
struct Information {
  Handle<interaction::ComponentInfo> namePanel;
  Handle<SceneObject> meter;
  Handle<interaction::HologramGroupsManager> hologramGroups;
  Handle<interaction::HologramScenesManager> hologramScenes;
  Handle<SceneObject> walls;
  Handle<SceneObject> turntable;
};
Information BuildInformation(engine::Scene& scene, const House& house);

}  // namespace scenes::story
