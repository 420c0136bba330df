#include "story/ui_fade.hpp"

#include <algorithm>
#include <vector>

#include "engine/script.hpp"

namespace story {

namespace {

template <class T>
void ScaleAlpha(const std::vector<engine::Handle<T>>& elements, float factor) {
  for (const auto& h : elements) {
    if (T* e = h.Get()) e->color.w *= factor;
  }
}

template <class T>
void ClearAlpha(const std::vector<engine::Handle<T>>& elements) {
  for (const auto& h : elements) {
    if (T* e = h.Get()) e->color.w = 0.0f;
  }
}

}  // namespace

engine::Routine UIFade(const engine::Script& owner, engine::Handle<engine::SceneObject> go,
                       float fadeDuration, engine::TextLabel::Kind labels) {
  std::vector<engine::Handle<engine::UIImage>> images;
  std::vector<engine::Handle<engine::TextLabel>> texts;
  if (const engine::SceneObject* o = go.Get()) {
    for (engine::UIImage* image : o->FindAllActiveInChildren<engine::UIImage>()) images.emplace_back(image);
    for (engine::TextLabel* text : o->FindAllActiveInChildren<engine::TextLabel>()) {
      if (text->kind == labels) texts.emplace_back(text);
    }
  }
  float elapsedTime = 0.0f;
  while (elapsedTime < fadeDuration) {
    const float t = std::clamp(elapsedTime / fadeDuration, 0.0f, 1.0f);
    ScaleAlpha(images, 1.0f - t);
    ScaleAlpha(texts, 1.0f - t);
    elapsedTime += owner.FrameTime();
    co_await engine::NextFrame();
  }
  ClearAlpha(images);
  ClearAlpha(texts);
}

}  // namespace story
