#include "story/story_controller.hpp"
#include "story/tutorial.hpp"

#include "engine/random.hpp"

namespace story {

engine::Routine StoryController::ShowText() {
  showTextSequenceActive = true;
  co_await engine::Wait(timeBeforeLines);
  // The queue's length is read afresh at every step: lines queued meanwhile are narrated by this run too.
  for (size_t i = 0; i < linesToDisplay.size(); ++i) {
    _storyCanvasElement = linesToDisplay[i];
    if (_storyCanvasElement->state) currentState = _storyCanvasElement->state;
    SetCurrentLineShown(true);
    FireOnCurrentLine("Activate");
    if (i == 0) FireTrigger(subtitleBackground, "Activate", "subtitleBackground");
    co_await engine::Wait(kShowLineSeconds);

    StartRoutine(TaviTalking());
    ChooseClip();
    engine::AudioSource* audio = storyAudio.Get();
    const engine::AudioClip* clip = audio != nullptr ? audio->clip : nullptr;
    if (clip != nullptr) audio->Play();  // a line without its clip was named as it was queued
    co_await engine::Wait(clip != nullptr ? clip->length : kNoClipSeconds);

    // Steps on "the current line" act on whatever line is current now, perhaps another run's.
    FireOnCurrentLine("Deactivate");
    isTaviTalking = false;
    co_await engine::Wait(kHideLineSeconds);

    SetCurrentLineShown(false);
    if (i + 1 == linesToDisplay.size()) FireTrigger(subtitleBackground, "Deactivate", "subtitleBackground");
    if (i + 1 >= linesToDisplay.size()) continue;
    co_await engine::Wait(timeBetweenLines);
    // The next line enters its state before it is shown, when its name differs from the current one.
    if (i + 1 < linesToDisplay.size()) {
      const std::optional<std::string> next = linesToDisplay[i + 1].state;
      if (next && next != currentState) EnterState(ParseGameState(*next));
    }
  }
  linesToDisplay.clear();
  showTextSequenceActive = false;
}

engine::Routine StoryController::TaviTalking() {
  isTaviTalking = true;
  float speed = 0.0f;
  while (isTaviTalking) {
    speed = random().RangeClosed(0.75f, 1.25f);  // both ends possible
    if (engine::Animator* a = taviSphereAnimator.Get()) {
      a->SetFloat("TalkSpeedMultiplier", speed);
      a->SetTrigger("Talk");
    } else {
      ReportMissing("taviSphereAnimator");
    }
    co_await engine::Wait(random().Range(0.2f, 0.5f));
  }
  co_await engine::Wait(speed * 0.2f);
}

engine::Routine StoryController::InterruptPreviousState(std::function<void()> onInterruptComplete) {
  linesToDisplay.clear();
  if (engine::AudioSource* audio = storyAudio.Get()) audio->Stop();
  FireOnCurrentLine("Deactivate");
  FireTrigger(subtitleBackground, "Deactivate", "subtitleBackground");
  co_await engine::Wait(kInterruptSeconds);
  SetCurrentLineShown(false);
  showTextSequenceActive = false;
  if (onInterruptComplete) onInterruptComplete();
}

void StoryController::SetCurrentLineShown(bool shown) {
  if (!_storyCanvasElement) return;  // no line shown yet in this scene
  // A line without its text was named as it was queued.
  if (engine::SceneObject* t = _storyCanvasElement->text.Get()) t->SetActive(shown);
}

void StoryController::FireOnCurrentLine(const char* trigger) {
  if (!_storyCanvasElement) return;
  engine::SceneObject* t = _storyCanvasElement->text.Get();
  if (t == nullptr) return;
  if (engine::Animator* a = t->Get<engine::Animator>())
    a->SetTrigger(trigger);
  else
    ReportOnce("the text of an avatar line has no animator");
}

void StoryController::ChooseClip() {
  engine::AudioSource* audio = storyAudio.Get();
  if (audio == nullptr) {
    ReportMissing("storyAudio");
    return;
  }
  if (Tutorial::voiceIndex == 2) {
    audio->clip = _storyCanvasElement->audioGirl;
  } else if (Tutorial::voiceIndex == 1) {
    audio->clip = _storyCanvasElement->audioBoy;
  } else {
    log().Error("NO VOICE SELECTED");
  }
}

}  // namespace story
