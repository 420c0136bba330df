/*
 * Builds the lines that the house's LineController refers to and wires each one into its field
 * there. Two tables pair a controller field with a name, and a loop over each table makes one line
 * per row under the controller's own object. The roof anchors then get a connection line each, and
 * house.utility gets two component anchors. The house must be built first, because its controller,
 * energy handle, roof anchors and utility object are read here.
 */
#include "scenes/story/lines.hpp"

#include <string>

#include "energy/energy_connection.hpp"
#include "energy/register_solar_connection.hpp"

namespace scenes::story {

namespace {

using energy::LineController;

// These fields hold the line's SceneObject, while those of kLoadLines hold its LineRenderer, so
// the member pointer types differ and one table cannot serve both. The name is used twice, for the
// object and for the wired field.
const std::pair<Handle<SceneObject> LineController::*, const char*> kObjectLines[] = {
    {&LineController::mainLine, "mainLine"},
    {&LineController::solarLR, "solarLR"},
    {&LineController::solarSP, "solarSP"},
    {&LineController::spWR, "spWR"},
    {&LineController::wrZRZ, "wrZRZ"},
    {&LineController::usageLoadingPole, "usageLoadingPole"},
    {&LineController::outsideConnection, "outsideConnection"},
};

const std::pair<Handle<engine::LineRenderer> LineController::*, const char*> kLoadLines[] = {
    {&LineController::usageMain1, "usageMain1"},   {&LineController::usageMain2, "usageMain2"},
    {&LineController::usageSide, "usageSide"},     {&LineController::usageMain3, "usageMain3"},
    {&LineController::usageMain4, "usageMain4"},   {&LineController::usageMain5, "usageMain5"},
    {&LineController::usageOven, "usageOven"},     {&LineController::usageTV, "usageTV"},
    {&LineController::usageWasher, "usageWasher"},
};

constexpr int kLampLines = 7;  // lamps 0 to 5, then the line lamps 3 and 4 share

// Each takes only its own component.
const AnchorDef kComponentAnchors[] = {
    {.name = "Anchor Wechselrichter 0",
     .tag = "Wechselrichter",
     .position = {10.0f, 0.0f, 6.0f},
     .compatibleTags = {"Wechselrichter"}},
    {.name = "Anchor Speicher 0",
     .tag = "Speicher",
     .position = {10.0f, 0.0f, 7.0f},
     .compatibleTags = {"Speicher"}},
};

// Returns the renderer rather than its object, so the caller can wire either of them. Two points
// suit a plain line, and the connection lines ask for three; the call sets the number of points,
// not their positions.
engine::LineRenderer& Line(engine::Scene& scene, const ObjectDef& def, size_t points = 2) {
  auto& line = BuildObject(scene, def).Add<engine::LineRenderer>();
  line.SetSharedMaterials(Materials(scene, {"FlowLine"}));
  line.points.resize(points);
  return line;
}

}  // namespace

Lines BuildLines(engine::Scene& scene, const House& house) {
  Lines out;
  LineController& lines = *house.lines;
  SceneObject& root = lines.object();
  out.root = &root;
  Wire(lines, "_energyManagement", lines._energyManagement, house.energy);
  for (auto [field, name] : kObjectLines)
    Wire(lines, name, lines.*field, &Line(scene, {.name = name, .parent = &root}).object());
  for (auto [field, name] : kLoadLines)
    Wire(lines, name, lines.*field, &Line(scene, {.name = name, .parent = &root}));
  for (int i = 0; i < kLampLines; ++i) {
    WireInto(lines, "lightConnections", lines.lightConnections,
             &Line(scene, {.name = "lightConnections " + std::to_string(i), .parent = &root}));
  }

  // A connection line per panel place, under its anchor and active while a panel sits there.
  for (const auto& anchor : house.roofAnchors) {
    SceneObject& place = anchor->object();
    engine::LineRenderer& line =
        Line(scene, {.name = "Connection", .parent = &place, .tag = place.tag(), .active = false}, 3);
    line.object().Add<energy::RegisterSolarConnection>();
    line.object().Add<energy::EnergyConnection>();
    WireInto(*anchor, "activateWhileOccupied", anchor->activateWhileOccupied, &line.object());
    out.connections.emplace_back(&line.object());
  }

  // The indexes below follow the row order of kComponentAnchors, row 0 for the Wechselrichter and
  // row 1 for the Speicher, so swapping the rows would swap the two handles.
  const auto anchors = BuildAnchors(scene, kComponentAnchors, house.utility.Get());
  out.inverterAnchor = anchors[0];
  out.batteryAnchor = anchors[1];
  return out;
}

}  // namespace scenes::story
