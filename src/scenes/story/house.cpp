/*
 * Builds the house model around its energy balance. BuildHouse creates the root and puts the
 * balance on it first, because the later steps reach both through the House they fill in; it then
 * copies the energy figures, adds the anchors and, if asked, the displays, the reveals and the
 * marker. BuildDisplays creates the objects the balance refers to and wires each to a field under
 * that field's name. BuildReveals changes the battery that BuildDisplays made, so it can only run
 * after it.
 */
#include "scenes/story/house.hpp"

namespace scenes::story {

namespace {

using energy::EnergyManagement;

// A panel place on a roof side, "Anchor <side> <index>": it takes solar panels only.
AnchorDef RoofAnchor(const char* side, int index, const glm::vec3& position) {
  // The side is both part of the name and the anchor's own tag, so "SolarNorth" with index 0 gives
  // "Anchor SolarNorth 0" tagged "SolarNorth". What it accepts is the separate panel tag, which is
  // the same on all sides, so a panel fits any of them.
  return {.name = std::string("Anchor ") + side + " " + std::to_string(index),
          .tag = side,
          .position = position,
          .compatibleTags = {kSolarPanelTag}};
}

// The order here is the order of House::roofAnchors: north is 0 to 2, east 3 to 5, west 6 to 8 and
// south 9 to 11, so "Anchor SolarWest 1" is entry 7.
const AnchorDef kRoofAnchors[] = {
    RoofAnchor("SolarNorth", 0, {0, 0, 5}), RoofAnchor("SolarNorth", 1, {0, 0, 6}),
    RoofAnchor("SolarNorth", 2, {0, 0, 7}), RoofAnchor("SolarEast", 0, {2, 0, 5}),
    RoofAnchor("SolarEast", 1, {2, 0, 6}),  RoofAnchor("SolarEast", 2, {2, 0, 7}),
    RoofAnchor("SolarWest", 0, {4, 0, 5}),  RoofAnchor("SolarWest", 1, {4, 0, 6}),
    RoofAnchor("SolarWest", 2, {4, 0, 7}),  RoofAnchor("SolarSouth", 0, {6, 0, 5}),
    RoofAnchor("SolarSouth", 1, {6, 0, 6}), RoofAnchor("SolarSouth", 2, {6, 0, 7}),
};
// Its own tag and the tag it accepts are the same, unlike on the roof.
const AnchorDef kChargingStationAnchor = {.name = "Anchor Ladestation 0",
                                          .tag = "Ladestation",
                                          .position = {10, 0, 5},
                                          .compatibleTags = {"Ladestation"}};

// Lamp i is entry i of the balance's lights.
const LampDef kLamps[] = {
    {.name = "Lamp 0", .position = {-1.0f, 2.5f, 1.0f}}, {.name = "Lamp 1", .position = {0.0f, 2.5f, 1.0f}},
    {.name = "Lamp 2", .position = {1.0f, 2.5f, 1.0f}},  {.name = "Lamp 3", .position = {-1.0f, 2.5f, 2.0f}},
    {.name = "Lamp 4", .position = {0.0f, 2.5f, 2.0f}},  {.name = "Lamp 5", .position = {1.0f, 2.5f, 2.0f}},
};

// An object under `parent` whose renderer draws with the scene's materials of these names.
SceneObject& Device(engine::Scene& scene, const std::string& name, SceneObject& parent,
                    std::vector<std::string> materials, bool active = true) {
  // An empty material list gives an object without a renderer, as used for the television's stand
  // and the washer, which only hold children.
  SceneObject& o = BuildObject(scene, {.name = name, .parent = &parent, .active = active});
  if (!materials.empty()) o.Add<engine::MeshRenderer>().SetSharedMaterials(Materials(scene, materials));
  return o;
}

Handle<engine::TextLabel> Text(engine::Scene& scene, const std::string& name, SceneObject& parent) {
  return BuildLabel(scene, {.name = name, .parent = &parent});
}

// A display panel, hidden until the balance shows it, with its text.
Handle<engine::TextLabel> HiddenText(engine::Scene& scene, const std::string& panel, const std::string& text,
                                     SceneObject& parent, Handle<SceneObject>& panelOut) {
  // Only the panel is created inactive; the label is an ordinary child of it. The panel leaves
  // through panelOut and the label through the return value, so a single call can sit inside a
  // Wire and still record the panel in the House.
  SceneObject& p = BuildObject(scene, {.name = panel, .parent = &parent, .active = false});
  panelOut = &p;
  return Text(scene, text, p);
}

// Expects house.root and house.energy to be set, and fills in the lines, battery, car panels and
// lamps.
void BuildDisplays(engine::Scene& scene, House& house, const HouseDef& def) {
  SceneObject& root = *house.root;
  EnergyManagement& em = *house.energy;
  house.lines = &BuildObject(scene, {.name = "Lines", .parent = &root}).Add<energy::LineController>();
  Wire(em, "_lineController", em._lineController, house.lines);
  em.transitionDurationProduction = em.transitionDurationUsage = em.transitionDurationCharge =
      def.transitionDuration;
  // Each tuple pairs a field's address with the name it is wired under and the name of its bar, so
  // one loop serves three separate fields. The field name must match the member, as nothing here
  // ties the text to the pointer.
  for (auto [bar, field, name] : {std::tuple{&em.productionIndex, "productionIndex", "ProductionBar"},
                                  std::tuple{&em.usageIndex, "usageIndex", "UsageBar"},
                                  std::tuple{&em.chargeIndex, "chargeIndex", "ChargeBar"}}) {
    Wire(em, field, *bar, &BuildObject(scene, {.name = name, .parent = &root, .scale = {0.9f, 1.0f, 0.9f}}));
  }
  Wire(em, "productionText", em.productionText, Text(scene, "ProductionText", root));
  Wire(em, "usageText", em.usageText, Text(scene, "UsageText", root));
  Wire(em, "chargeText", em.chargeText, Text(scene, "ChargeText", root));
  Wire(em, "carChargeIndexKWH", em.carChargeIndexKWH,
       HiddenText(scene, "CarKWHPanel", "CarKWHText", root, house.carKWHPanel));
  Wire(em, "carChargeIndexPercent", em.carChargeIndexPercent,
       HiddenText(scene, "CarPercentPanel", "CarPercentText", root, house.carPercentPanel));
  SceneObject& battery = BuildObject(scene, {.name = "Battery", .parent = &root});
  Wire(em, "chargeBattery", em.chargeBattery, &battery);
  house.battery = &battery;
  auto& lid = BuildObject(scene, {.name = "BatteryTop", .parent = &battery}).Add<engine::Animator>();
  // Disables the animator, not the object: the lid is there from the start with its animation off.
  lid.SetEnabled(false);
  Wire(em, "chargeBatteryTop", em.chargeBatteryTop, &lid);
  Wire(em, "returnedPower", em.returnedPower,
       &BuildObject(scene, {.name = "ReturnedPower", .parent = &root, .active = false}));

  // Devices: renderers on the device and on nested children, one of them inactive.
  SceneObject& tv = Device(scene, "TV", root, {"ComponentIdle", "Screen"});
  // The foot is active itself but lies under the inactive stand. With the washer, whose only
  // renderer is on its drum, this means code that changes a device's materials has to go through
  // the whole subtree, inactive objects included.
  SceneObject& tvStand = Device(scene, "TVStand", tv, {}, false);
  Device(scene, "TVFoot", tvStand, {"ComponentIdle"});
  Device(scene, "TVScreen", tv, {"ComponentIdle"});
  Wire(em, "tv", em.tv, &tv);
  Wire(em, "oven", em.oven, &Device(scene, "Oven", root, {"ComponentIdle"}));
  SceneObject& washer = Device(scene, "Washer", root, {});
  Device(scene, "WasherDrum", washer, {"ComponentIdle"});
  Wire(em, "washer", em.washer, &washer);
  Wire(em, "componentActive", em.componentActive, &scene.AddMaterial("ComponentActive"));
  Wire(em, "componentGreenEnergy", em.componentGreenEnergy, &scene.AddMaterial("ComponentGreenEnergy"));
  Wire(em, "componentIdle", em.componentIdle, &scene.AddMaterial("ComponentIdle"));
  Wire(em, "lightIdle", em.lightIdle, &scene.AddMaterial("LightIdle"));

  // Must keep the table's order, because the day's lamp signals address the lights by index.
  house.lamps = BuildLamps(scene, kLamps, &root);
  for (const Lamp& lamp : house.lamps) {
    EnergyManagement::HouseLight light;
    // The name uses the list's size before the push, so the first lamp is wired as
    // "lights[0].light" and then becomes entry 0. The indices match kLamps only if the balance
    // starts with no lights, which also holds for one made by addBalance.
    Wire(em, "lights[" + std::to_string(em.lights.size()) + "].light", light.light, lamp.object);
    em.lights.push_back(light);
  }
}

// What the story shows step by step waits hidden, each with the animator the story triggers.
void BuildReveals(engine::Scene& scene, House& house) {
  SceneObject& displays =
      BuildObject(scene, {.name = "EnergyDisplays", .parent = house.root.Get(), .active = false});
  displays.Add<engine::Animator>();
  house.energyDisplays = &displays;
  // BuildDisplays leaves the battery active, so it is given its animator and then hidden here.
  // Without hiddenUntilShown it stays visible.
  house.battery->Add<engine::Animator>();
  house.battery->SetActive(false);
}

}  // namespace

House BuildHouse(engine::Scene& scene, const HouseDef& def) {
  House house;
  SceneObject& root = BuildObject(scene, {.name = "House"});
  house.root = &root;
  // addBalance has to attach its balance to the root it is given and return that component; the
  // reference is kept as house.energy and used for all later wiring.
  EnergyManagement& em = def.addBalance ? def.addBalance(root) : root.Add<EnergyManagement>();
  house.energy = &em;
  // Set after either way of creating the balance, so figures that a custom one sets for itself in
  // these fields are overwritten by the definition's.
  em.usageTV = def.usageTV;
  em.usageWasher = def.usageWasher;
  em.usageOven = def.usageOven;
  em.usageLight = def.usageLight;
  em.produceSolar = def.produceSolar;
  em.batteryCapacity = def.batteryCapacity;

  house.roofAnchors =
      BuildAnchors(scene, kRoofAnchors, &BuildObject(scene, {.name = "Roof", .parent = &root}));
  house.utility = &BuildObject(scene, {.name = "Utility", .parent = &root});
  house.chargingStationAnchor = BuildAnchor(scene, kChargingStationAnchor, house.utility.Get());
  if (def.displays) BuildDisplays(scene, house, def);
  // hiddenUntilShown alone has no effect: BuildReveals dereferences house.battery, which only
  // BuildDisplays sets.
  if (def.displays && def.hiddenUntilShown) BuildReveals(scene, house);
  if (def.pulsator)
    house.pulsator =
        &BuildObject(scene, {.name = "Pulsator", .parent = house.utility.Get()}).Add<engine::Animator>();
  return house;
}

}  // namespace scenes::story
