#include "engine/dev_log.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio.hpp"

namespace {

using engine::DevLog;

// A long session writes far more lines than the log keeps: the window holds the last ones, counts the
// rest, and a listener still hears every line as it is written.
TEST(DevLog, KeepsTheLastLinesOfALongSessionCountsTheDroppedAndTellsTheListenerEveryLine) {
  DevLog log;
  std::vector<std::string> heard;
  log.SetListener([&](const DevLog::Line& line) { heard.push_back(line.text); });
  constexpr int kLines = 10000;
  for (int i = 0; i < kLines; ++i) {
    const std::string text = "line " + std::to_string(i);
    i % 2 == 0 ? log.Info(text) : log.Error(text);
  }
  ASSERT_EQ(log.lines().size(), DevLog::kWindow);
  EXPECT_EQ(log.dropped(), kLines - DevLog::kWindow);
  EXPECT_EQ(log.lines()[0].text, "line " + std::to_string(kLines - DevLog::kWindow));
  EXPECT_EQ(log.lines().back().text, "line 9999");
  EXPECT_EQ(log.lines().back().level, DevLog::Level::Error);
  EXPECT_FALSE(log.Contains("line 0"));
  EXPECT_TRUE(log.Contains("line 5904"));
  const std::vector<std::string> texts = log.Texts();
  ASSERT_EQ(texts.size(), DevLog::kWindow);
  EXPECT_EQ(texts.front(), "line 5904");
  EXPECT_EQ(log.lines().Written(kLines - 1)->text, "line 9999");
  EXPECT_EQ(log.lines().Written(5903), nullptr) << "dropped";
  ASSERT_EQ(heard.size(), static_cast<size_t>(kLines));
  EXPECT_EQ(heard.front(), "line 0");

  log.Clear();
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(log.dropped(), static_cast<std::uint64_t>(kLines)) << "cleared lines count as dropped";
  log.Info("after");
  EXPECT_EQ(log.Texts(), std::vector<std::string>{"after"});
  EXPECT_EQ(log.lines().Written(kLines)->text, "after") << "the numbering goes on";
}

// Once the window has gone round, a slot keeps its buffer for a longer line than the one it held first (up
// to the room a slot takes when it grows), so a full window's lines allocate nothing.
TEST(DevLog, AFullWindowsSlotsKeepTheirBuffersForLongerLines) {
  DevLog log;
  for (size_t i = 0; i < DevLog::kWindow; ++i) log.Info(std::string(1 + i % 20, 'a'));  // short ones too
  std::vector<const char*> buffers;
  for (const DevLog::Line& line : log.lines()) buffers.push_back(line.text.data());
  for (size_t i = 0; i < DevLog::kWindow; ++i) log.Info(std::string(DevLog::kSlotStep - 1 - i % 40, 'b'));
  size_t moved = 0;
  for (size_t i = 0; i < DevLog::kWindow; ++i) moved += log.lines()[i].text.data() != buffers[i] ? 1 : 0;
  EXPECT_EQ(moved, 0u);
  EXPECT_EQ(log.lines().back().text, std::string(DevLog::kSlotStep - 1 - (DevLog::kWindow - 1) % 40, 'b'));
}

TEST(AudioLog, KeepsTheLastEntriesAndCountsTheDropped) {
  engine::AudioLog record;
  constexpr int kEntries = 5000;
  for (int i = 0; i < kEntries; ++i) {
    record.Record(i, "Speaker", "clip " + std::to_string(i),
                  i % 3 == 2 ? engine::AudioLog::Kind::Stop : engine::AudioLog::Kind::Play);
  }
  ASSERT_EQ(record.entries().size(), engine::AudioLog::kWindow);
  EXPECT_EQ(record.dropped(), kEntries - engine::AudioLog::kWindow);
  EXPECT_EQ(record.entries()[0].timeMicros, kEntries - static_cast<int>(engine::AudioLog::kWindow));
  EXPECT_EQ(record.entries().back().clip, "clip 4999");
  const std::vector<std::string> played = record.PlayedClips();
  EXPECT_EQ(played.size(), engine::AudioLog::kWindow - engine::AudioLog::kWindow / 3) << "stops left out";
  EXPECT_EQ(played.back(), "clip 4999");
}

}  // namespace
