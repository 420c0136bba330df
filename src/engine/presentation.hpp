#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/attachment.hpp"
#include "engine/event.hpp"

namespace engine {

// A text label. Rich labels accept markup and have a font size; plain labels do not.
class TextLabel final : public Attachment {
 public:
  enum class Kind { Plain, Rich };
  explicit TextLabel(Kind kind = Kind::Plain) : kind(kind) {}

  Kind kind;
  std::string text;
  float fontSize = 36.0f;
  glm::vec4 color{1.0f};
};

// A UI image on a canvas.
class UIImage final : public Attachment {
 public:
  glm::vec4 color{1.0f};
};

// A UI button on a canvas; the scene binds its click.
class UIButton final : public Attachment {
 public:
  bool interactable = true;
  ActionList onClick;
  std::string ErrorOwner() const override { return NamedOwner("UIButton"); }
  // A press by the player: clicks only while interactable and active.
  void Press() {
    if (interactable && IsActiveAndEnabled()) onClick.Invoke(*this, "onClick");
  }
};

// A particle emitter; only whether it emits matters here.
class ParticleEmitter final : public Attachment {
 public:
  bool emitting = false;
};

}  // namespace engine
