/*
 * Copies Order onto the object's renderer; an object without one is left alone.
 */
#include "interaction/mesh_renderer_order.hpp"

#include "engine/renderer.hpp"
#include "engine/scene_object.hpp"

namespace interaction {

void MeshRendererOrder::Apply() {
  if (auto* renderer = object().Get<engine::Renderer>()) renderer->sortingOrder = Order;
}

}  // namespace interaction
