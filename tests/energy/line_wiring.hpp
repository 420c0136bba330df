/*
 * Gives a line controller an object with a line renderer for each of its line fields, all hung
 * under the controller's own object. WireLines also hands over the balance, then fills three kinds
 * of target through AddLine: single object handles, single renderer handles and the list of light
 * lines.
 */
#pragma once

// The fixed energy-flow lines of a house: one object per line, named after the line display's field, each
// with a line renderer drawing with `material`.

#include <string>

#include "energy/energy_management.hpp"
#include "energy/line_controller.hpp"
#include "engine/material.hpp"
#include "engine/renderer.hpp"
#include "engine/scene.hpp"

namespace energy_test {

inline engine::LineRenderer& AddLine(engine::Scene& scene, const std::string& name,
                                     engine::Material& material, engine::SceneObject* parent) {
  auto& line = scene.CreateObject(name, parent).Add<engine::LineRenderer>();
  line.SetSharedMaterials({&material});
  return line;
}

inline void WireLines(engine::Scene& scene, energy::LineController& lines, energy::EnergyManagement& em,
                      engine::Material& material) {
  engine::SceneObject* parent = &lines.object();
  lines._energyManagement = &em;
  // These fields hold the line's object, so AddLine's renderer is turned back into its object
  // before it is stored; the fields in `loads` take the renderer itself.
  const std::pair<engine::Handle<engine::SceneObject>*, const char*> objects[] = {
      {&lines.mainLine, "mainLine"},
      {&lines.solarLR, "solarLR"},
      {&lines.solarSP, "solarSP"},
      {&lines.spWR, "spWR"},
      {&lines.wrZRZ, "wrZRZ"},
      {&lines.usageLoadingPole, "usageLoadingPole"},
      {&lines.outsideConnection, "outsideConnection"}};
  for (auto [field, name] : objects) *field = &AddLine(scene, name, material, parent).object();
  const std::pair<engine::Handle<engine::LineRenderer>*, const char*> loads[] = {
      {&lines.usageMain1, "usageMain1"},  {&lines.usageMain2, "usageMain2"},
      {&lines.usageSide, "usageSide"},    {&lines.usageMain3, "usageMain3"},
      {&lines.usageMain4, "usageMain4"},  {&lines.usageMain5, "usageMain5"},
      {&lines.usageOven, "usageOven"},    {&lines.usageTV, "usageTV"},
      {&lines.usageWasher, "usageWasher"}};
  for (auto [field, name] : loads) *field = &AddLine(scene, name, material, parent);
  // The lights are appended and not assigned, so a second call on the same controller would leave
  // 14 entries, with the first call's seven in front.
  for (int i = 0; i < 7; ++i)
    lines.lightConnections.emplace_back(&AddLine(scene, "light " + std::to_string(i), material, parent));
}

}  // namespace energy_test
