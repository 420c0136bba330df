#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "story/story_fixture.hpp"

namespace {

using testkit::StoryTest;

// The scene puts every line at the entry of avatarLines its name gives, not at its place in the table, so
// the story's Queue(StoryLine::...) always narrates the line of that name.
TEST_F(StoryTest, EachLineGoesToTheEntryItsNameGivesWhateverItsPlaceInTheTable) {
  Load(TestLines([](auto& lines) { std::reverse(lines.begin(), lines.end()); }));
  const auto table = scenes::story::StoryLines();
  ASSERT_EQ(story().avatarLines.size(), table.size());
  for (size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(story::Index(table[i].line), i);
    const story::StoryCanvasElement& line = story().avatarLines[i];
    EXPECT_EQ(line.text.Get(), &Line(i));
    EXPECT_EQ(Line(i).name(), "Line " + std::to_string(i));
    ASSERT_NE(line.audioBoy, nullptr);
    EXPECT_EQ(line.audioBoy->name, table[i].boy.name);
    EXPECT_EQ(line.state, table[i].state);
  }
  Until([this] { return Line(0).activeSelf(); });  // introduction narrates the welcome first
  EXPECT_EQ(engine.audioLog().PlayedClips().size(), 0u);
}

}  // namespace
