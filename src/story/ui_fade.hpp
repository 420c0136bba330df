#pragma once

#include "engine/handle.hpp"
#include "engine/presentation.hpp"
#include "engine/routine.hpp"
#include "engine/scene_object.hpp"

namespace engine {
class Script;
}

namespace story {

// Fades the UI images and the text labels of `labels` kind on `go` and its active descendants to alpha 0
// over `fadeDuration` seconds; nothing is deactivated. The elements are collected when the routine starts.
// Each pass scales the alpha an element has now by 1 - t (t = elapsed / duration), so the alpha falls
// faster than linearly; the last step sets it to exactly 0, keeping red, green and blue. `owner` is the
// script that starts the routine; its frame time drives the fade.
engine::Routine UIFade(const engine::Script& owner, engine::Handle<engine::SceneObject> go,
                       float fadeDuration, engine::TextLabel::Kind labels);

}  // namespace story
