/*
 * Fades a panel as a routine: it gathers handles to the images and matching labels once,
 * multiplies their alpha down with one frame between passes, then zeroes it.
 */
#include "story/ui_fade.hpp"

#include <algorithm>

#include "engine/inline_list.hpp"
#include "engine/script.hpp"

namespace story {

namespace {

// A panel's few images and labels, kept in the routine's frame.
template <class T>
using Elements = engine::InlineList<engine::Handle<T>, 8>;

template <class T>
void ScaleAlpha(const Elements<T>& elements, float factor) {
  for (const auto& h : elements) {
    if (T* e = h.Get()) e->color.w *= factor;
  }
}

template <class T>
void ClearAlpha(const Elements<T>& elements) {
  for (const auto& h : elements) {
    if (T* e = h.Get()) e->color.w = 0.0f;
  }
}

}  // namespace

engine::Routine UIFade(const engine::Script& owner, engine::Handle<engine::SceneObject> go,
                       float fadeDuration, engine::TextLabel::Kind labels) {
  Elements<engine::UIImage> images;
  Elements<engine::TextLabel> texts;
  if (const engine::SceneObject* o = go.Get()) {
    o->ForEachActiveInChildren<engine::UIImage>([&](engine::UIImage* image) { images.push_back(image); });
    o->ForEachActiveInChildren<engine::TextLabel>([&](engine::TextLabel* text) {
      if (text->kind == labels) texts.push_back(text);
    });
  }
  float elapsedTime = 0.0f;
  // With a duration of 1 and frames of 0.25 the factors are 1, 0.75, 0.5 and 0.25, so an alpha of
  // 1 goes to 1, 0.75, 0.375 and about 0.094 before the clear. A duration of zero or less skips
  // the loop and clears at once.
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
