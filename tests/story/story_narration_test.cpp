#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/random.hpp"
#include "story/story_fixture.hpp"

namespace {

using testkit::StoryTest;

constexpr double kEps = 1e-6;

// The introduction's run: line 0 (introduction), then line 1, which enters getComponents before it shows.
TEST_F(StoryTest, ALineIsShownTalkedHiddenAndTheNextLineEntersItsStateBeforeItShows) {
  def.narration.timeBeforeLines = 0.5f;
  def.narration.timeBetweenLines = 0.4f;
  Load();
  const double t0 = startTime;  // the run began in the start callback of this frame
  const double shown = Until([this] { return Line(0).activeSelf(); });
  EXPECT_NEAR(shown, t0 + 0.5, kEps);  // the scene's wait: introduction sets 1.2 only after the run read it
  EXPECT_EQ(Triggers(Line(0), "Activate"), 1);
  EXPECT_EQ(BackgroundTriggers("Activate"), 1);
  auto* sphere = story().taviSphereAnimator.Get();
  EXPECT_NEAR(Until([&] { return sphere->TriggerCount("Talk") > 0; }), shown + 0.3, kEps);
  EXPECT_EQ(engine.audioLog().PlayedClips(), std::vector<std::string>{"tavi_boy_0"});
  EXPECT_NEAR(Until([this] { return Triggers(Line(0), "Deactivate") > 0; }), shown + 0.3 + kClip, kEps);
  EXPECT_NEAR(Until([this] { return !Line(0).activeSelf(); }), shown + 0.65 + kClip, kEps);
  EXPECT_EQ(BackgroundTriggers("Deactivate"), 0);  // another line follows
  EXPECT_FALSE(PageShown(1));
  const double next = Until([this] { return Line(1).activeSelf(); });
  EXPECT_NEAR(next, shown + 0.65 + kClip + 0.4, kEps);
  EXPECT_TRUE(PageShown(1));  // getComponents was entered in the same step
  EXPECT_EQ(story().currentState, "getComponents");
  const double hidden = Until([this] { return !Line(1).activeSelf(); });
  EXPECT_EQ(BackgroundTriggers("Deactivate"), 1);  // with the last line
  EXPECT_EQ(BackgroundTriggers("Activate"), 1);
  EXPECT_NEAR(hidden, next + 0.65 + kClip, kEps);
  Frames(1);
  EXPECT_FALSE(story().showTextSequenceActive);
  EXPECT_TRUE(story().linesToDisplay.empty());
}

TEST_F(StoryTest, LaterRunsWaitTheIntroductionsTimeBeforeLines) {
  Load();
  NarrationDone();
  story().SwitchStates("activateDaytimeCycleOption");
  const double t = engine.time();
  EXPECT_NEAR(Until([this] { return Line(5).activeSelf(); }), t + 1.2, kEps);
}

struct NamedRun {
  const char* name;
  std::vector<std::optional<std::string>> states;  // of lines 2, 3, 4 (queued by placeSolar1)
  bool entered;                                    // placeSolar2 makes the first panel grabbable
  bool enteredBySecondLine;                        // when the second line shows
};

// placeSolar1 narrates lines 2, 3 and 4; the state of each following line is entered when its name
// differs from the current one. placeSolar2 is observable: the first panel copy turns grabbable.
TEST_F(StoryTest, ALaterLineEntersItsStateOnlyWhenItsNameDiffersFromTheCurrentOne) {
  const NamedRun runs[] = {
      {"A, A, B: the third line enters B", {"placeSolar1", "placeSolar1", "placeSolar2"}, true, false},
      {"A, B, B: the second line enters B", {"placeSolar1", "placeSolar2", "placeSolar2"}, true, true},
      {"the first line of a run enters nothing", {"placeSolar2", "placeSolar2", "placeSolar2"}, false, false},
      {"a line without a name enters nothing", {"placeSolar1", std::nullopt, std::nullopt}, false, false},
  };
  for (const NamedRun& run : runs) {
    SCOPED_TRACE(run.name);
    Reset();
    engine.LoadSceneNow(0);
    Load(TestLines([&](auto& lines) {
      for (size_t i = 0; i < 3; ++i) lines[2 + i].state = run.states[i];
    }));
    NarrationDone();
    story().SwitchStates("placeSolar1");
    auto& solar = *s.spawners.solar;
    Until([&] { return !solar.spawnedObjects.empty(); });
    solar.spawnedObjects[0]->grabbable = false;
    Until([this] { return Line(3).activeSelf(); });
    const bool bySecond = solar.spawnedObjects[0]->grabbable;
    Until([this] { return Line(4).activeSelf(); });
    EXPECT_EQ(bySecond, run.enteredBySecondLine);
    EXPECT_EQ(solar.spawnedObjects[0]->grabbable, run.entered);  // by the time the third line shows
    NarrationDone();
  }
}

TEST_F(StoryTest, ALineWithAnEmptyNameAfterANamedOneEntersIntroduction) {
  Load(TestLines([](auto& lines) { lines[1].state = ""; }));
  Until([this] { return Line(1).activeSelf(); });
  EXPECT_EQ(Task(), "--- Herzlich Willkommen :) ---");  // introduction again, not getComponents
  EXPECT_FALSE(PageShown(1));
  EXPECT_EQ(story().linesToDisplay.size(), 4u);  // its lines 0 and 1 queued behind the run's own
}

TEST_F(StoryTest, ALineWithoutAClipWaitsFiveSecondsAndSaysSoAndAMissingVoiceIsLogged) {
  Load(TestLines([](auto& lines) { lines[0].boy = {}; }));
  const double shown = Until([this] { return Line(0).activeSelf(); });
  EXPECT_NEAR(Until([this] { return Triggers(Line(0), "Deactivate") > 0; }), shown + 0.3 + 5.0, kEps);
  const std::string noClip = "StoryController: avatarLines[0].audioBoy is not set";
  EXPECT_EQ(Errors(), std::vector<std::string>{noClip});

  story::Tutorial::voiceIndex = 3;
  const double next = Until([this] { return Line(1).activeSelf(); });
  // The player keeps its clip (none, from line 0): five seconds again.
  EXPECT_NEAR(Until([this] { return Triggers(Line(1), "Deactivate") > 0; }), next + 0.3 + 5.0, kEps);
  EXPECT_EQ(Errors(), (std::vector<std::string>{noClip, "NO VOICE SELECTED"}));
}

TEST_F(StoryTest, TheGuideTalksAtRandomSpeedsWhileALinePlays) {
  Load();
  Until([this] { return Line(0).activeSelf(); });
  auto* sphere = story().taviSphereAnimator.Get();
  Seconds(0.3 + kClip);
  const int talks = sphere->TriggerCount("Talk");
  EXPECT_GE(talks, 2);  // one every 0.2 to 0.5 s
  EXPECT_LE(talks, 6);
  const float speed = sphere->GetFloat("TalkSpeedMultiplier");
  EXPECT_GE(speed, 0.75f);
  EXPECT_LE(speed, 1.25f);
  Seconds(1.0);
  EXPECT_EQ(sphere->TriggerCount("Talk"), talks);  // stopped with the line
}

TEST_F(StoryTest, TheTalkingSpeedIsDrawnFromTheClosedRange) {
  // A seed whose first draw differs between the half-open and the closed range of speeds.
  constexpr std::uint32_t kSeed = 9;
  const float closed = engine::Random(kSeed).RangeClosed(0.75f, 1.25f);
  ASSERT_NE(engine::Random(kSeed).Range(0.75f, 1.25f), closed);
  engine.random().Seed(kSeed);
  Load();
  auto* sphere = story().taviSphereAnimator.Get();
  Until([sphere] { return sphere->TriggerCount("Talk") > 0; });
  EXPECT_EQ(sphere->TriggerCount("Talk"), 1);
  EXPECT_EQ(sphere->GetFloat("TalkSpeedMultiplier"), closed);  // the first draw of the run
}

}  // namespace

namespace {

// The subtitles on screen from now until every narration has ended, in the order they came up (one already
// shown first); `most` is the largest
// number of subtitles on screen at once.
struct Shown {
  std::vector<size_t> order;
  size_t most = 0;
};

class NarrationRecord : public StoryTest {
 protected:
  Shown Record() {
    Shown out;
    std::vector<bool> was(s.narration.lines.size(), false);
    Until(
        [&] {
          size_t now = 0;
          for (size_t i = 0; i < s.narration.lines.size(); ++i) {
            const bool active = Line(i).activeSelf();
            if (active && !was[i]) out.order.push_back(i);
            was[i] = active;
            now += active ? 1 : 0;
          }
          out.most = std::max(out.most, now);
          return !story().showTextSequenceActive;
        },
        120.0);
    return out;
  }
  size_t SubtitlesShown() {
    size_t n = 0;
    for (size_t i = 0; i < s.narration.lines.size(); ++i) n += Line(i).activeSelf() ? 1 : 0;
    return n;
  }
};

// The late-day check narrates line 25 (no panel on the roof) while the introduction's run is on: the run
// plays it after its own lines.
TEST_F(NarrationRecord, LinesNarratedWhileARunIsActiveAreAppendedAndPlayedByThatRunOnce) {
  Load();
  Until([this] { return Line(0).activeSelf(); });
  story().ObjectiveFailed();
  EXPECT_EQ(story().linesToDisplay.size(), 3u);
  const Shown shown = Record();
  EXPECT_EQ(shown.order, (std::vector<size_t>{0, 1, 25}));
  EXPECT_EQ(shown.most, 1u);
  EXPECT_EQ(SubtitlesShown(), 0u);
  EXPECT_EQ(BackgroundTriggers("Activate"), 1);
  EXPECT_EQ(BackgroundTriggers("Deactivate"), 1);
  EXPECT_TRUE(story().linesToDisplay.empty());
  std::vector<std::string> voices;
  for (const std::string& clip : engine.audioLog().PlayedClips()) {
    if (clip.starts_with("tavi_")) voices.push_back(clip);
  }
  EXPECT_EQ(voices, (std::vector<std::string>{"tavi_boy_0", "tavi_boy_1", "tavi_boy_25"}));
}

// A state request during that run still stops the story's routines: the appended line is never shown, and
// the requested state's own run starts afresh.
TEST_F(NarrationRecord, ARequestDuringARunThatTookOnMoreLinesStopsItAndTheNextStateNarratesAlone) {
  Load();
  Until([this] { return Line(0).activeSelf(); });
  story().ObjectiveFailed();
  Seconds(0.5);
  engine::UIButton& arrow = *s.pages.startArrow;
  story().ButtonActivationCooldown(&arrow);
  story().SwitchStates("activateDaytimeCycleOption");
  const Shown shown = Record();
  EXPECT_EQ(shown.order, (std::vector<size_t>{0, 5}));  // line 0 was on screen, wound down
  EXPECT_EQ(shown.most, 1u);
  EXPECT_EQ(SubtitlesShown(), 0u);
  EXPECT_FALSE(arrow.interactable) << "the cooldown was stopped with the run";
}

}  // namespace
