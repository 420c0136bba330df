/*
 * Builds the car as one root object with its parts below it, and returns handles to the parts that
 * other code animates or shows. The root comes first because the anchor, wheels and cable are
 * created as its children, which makes their positions local to the car.
 */
#include "scenes/story/car.hpp"

#include <string>

namespace scenes::story {

namespace {

// Local to the car. The index here becomes the number in the wheel's name and its place in
// Car::wheels, so reordering rows renumbers the wheels.
constexpr glm::vec3 kWheels[] = {
    {-0.7f, 0.3f, 1.2f}, {0.7f, 0.3f, 1.2f}, {-0.7f, 0.3f, -1.2f}, {0.7f, 0.3f, -1.2f}};

}  // namespace

Car BuildCar(engine::Scene& scene, const CarDef& def) {
  Car car;
  SceneObject& root = BuildObject(scene, {.name = "Car", .position = def.position});
  car.root = &root;
  car.cableAnchor = BuildAnchor(scene,
                                {.name = "Anchor LoadingCable 0",
                                 .tag = "LoadingCable",
                                 .position = def.cableAnchor,
                                 .compatibleTags = {"LoadingCable"}},
                                &root);
  car.animator = &root.Add<engine::Animator>();
  for (size_t i = 0; i < std::size(kWheels); ++i) {
    auto& wheel =
        BuildObject(scene, {.name = "Wheel " + std::to_string(i), .parent = &root, .position = kWheels[i]})
            .Add<interaction::RotateSelf>();
    wheel.rotationAxis = std::string(1, 'X');
    car.wheels.emplace_back(&wheel);
  }
  // Shares the anchor's parent and position, so moving def.cableAnchor moves both together.
  SceneObject& cable =
      BuildObject(scene, {.name = "PluggedCable", .parent = &root, .position = def.cableAnchor});
  cable.Add<engine::MeshRenderer>().SetSharedMaterials(Materials(scene, {"CarCable"}));
  scene.AddMaterial("CarCable").SetMainColor({0.1f, 0.1f, 0.1f, 1.0f});
  car.pluggedCable = &cable;
  return car;
}

}  // namespace scenes::story
