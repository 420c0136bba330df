#pragma once

#include <vector>

#include "energy/line_controller.hpp"
#include "scenes/builders.hpp"
#include "scenes/story/house.hpp"

namespace scenes::story {

// The energy-flow lines of the house, wired to the house's line display: "House/Lines/<field>" for every
// fixed line (named after the display's field, each drawing with the shared "FlowLine" material), the
// seven lamp lines "House/Lines/lightConnections <i>", one connection line per roof anchor
// ("House/Roof/Anchor SolarNorth 0/Connection", tagged with its side, shown while a panel sits there), and
// the anchors of the inverter and the battery store in "House/Utility".
// Scene data: every roof anchor has its connection line as a child, shown while a panel sits there; the
// inverter's and the battery store's anchors each take only their own component's tag.
struct Lines {
  Handle<SceneObject> root;
  std::vector<Handle<SceneObject>> connections;  // in the order of House::roofAnchors
  Handle<vr::PlacementAnchor> inverterAnchor;
  Handle<vr::PlacementAnchor> batteryAnchor;
};

Lines BuildLines(engine::Scene& scene, const House& house);

}  // namespace scenes::story
