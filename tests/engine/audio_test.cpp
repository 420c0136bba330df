/*
 * Checks when an audio source counts as playing and what reaches the engine's audio log. The
 * fixture gives each test a fresh engine with one source; a test sets the clip, starts or stops
 * it, steps frames of 0.02 s and then reads isPlaying() or the log entries.
 */
#include "engine/audio.hpp"

#include <gtest/gtest.h>

#include "test_scene.hpp"

namespace {

using Kind = engine::AudioLog::Kind;

struct AudioFixture : testing::Test {
  // Declared first because speaker and source are built from it, and members are initialised in
  // declaration order.
  testing_support::TestEngine t;
  engine::AudioClip voice{"line 1", 0.5f};
  engine::AudioClip click{"click", 0.1f};
  engine::SceneObject& speaker = t.scene().CreateObject("Speaker");
  engine::AudioSource& source = speaker.Add<engine::AudioSource>();
};

TEST_F(AudioFixture, AClipPlaysFromTheStartForItsLengthAndIsRecorded) {
  source.clip = &voice;
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  t.Frames(24);  // 0.48 s
  EXPECT_TRUE(source.isPlaying());
  t.Frame();  // 0.5 s: over
  EXPECT_FALSE(source.isPlaying());

  source.Play();  // again from the start
  t.Frames(10);
  source.Play();
  t.Frames(24);
  // The second Play was 34 frames, or 0.68 s, ago; the clip is still on because the third one
  // restarted it 0.48 s ago.
  EXPECT_TRUE(source.isPlaying());
  // Three plays and no stop: neither running out nor restarting adds an entry.
  ASSERT_EQ(t.engine.audioLog().entries().size(), 3u);
  const auto& first = t.engine.audioLog().entries()[0];
  EXPECT_EQ(first.object, "Speaker");
  EXPECT_EQ(first.clip, "line 1");
  EXPECT_EQ(first.kind, Kind::Play);
  EXPECT_EQ(t.engine.audioLog().entries()[1].timeMicros, 500000);
}

TEST_F(AudioFixture, StopAndDisableEndThePlayAndOnlyARealStopIsRecorded) {
  source.clip = &voice;
  source.Play();
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  source.Stop();  // nothing playing: nothing recorded
  source.Play();
  speaker.SetActive(false);
  EXPECT_FALSE(source.isPlaying());
  std::vector<Kind> kinds;
  for (const auto& e : t.engine.audioLog().entries()) kinds.push_back(e.kind);
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Play, Kind::Stop, Kind::Play, Kind::Stop}));
}

TEST_F(AudioFixture, WithoutAClipNothingPlaysAndOneShotsLeaveTheClipAlone) {
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  source.clip = &voice;
  source.Play();
  source.PlayOneShot(click);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(t.engine.audioLog().PlayedClips(), (std::vector<std::string>{"line 1", "click"}));
}

TEST_F(AudioFixture, PlayOnAwakePlaysWhenEnabledAndLoopKeepsPlaying) {
  speaker.SetActive(false);
  source.clip = &click;
  source.playOnAwake = true;
  source.loop = true;
  speaker.SetActive(true);
  // 1 s is ten lengths of the clip, yet looping adds no further Play entries.
  t.Frames(50);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(t.engine.audioLog().PlayedClips(), (std::vector<std::string>{"click"}));
}

}  // namespace
