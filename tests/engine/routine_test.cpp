/*
 * Drives coroutine routines through a test engine whose clock moves only when a test asks for a
 * frame, so the end of each wait can be worked out beforehand. Scripts write down their steps, and
 * the tests compare those notes after some frames: when a wait ends, in what order routines
 * resume, which events end a routine, who owns it and what stopping one does to the others. A
 * routine's first step runs inside StartRoutine, so its first note is there before any frame.
 */
#include <gtest/gtest.h>

#include <functional>

#include "test_scene.hpp"

namespace {

using testing_support::TestEngine;

// Records the play time at which each step of its routines runs.
class Sequencer : public engine::Script {
 public:
  std::vector<std::string> steps;

  // The name is taken by value because the coroutine lives on past the expression that calls it; a
  // reference to the caller's temporary string would dangle at the second note.
  engine::Routine WaitThenNote(double seconds, std::string name) {
    steps.push_back(name + ":begin");
    co_await engine::Wait(seconds);
    steps.push_back(name + ":end");
  }
  engine::Routine StopEverythingAfter(double seconds) {
    co_await engine::Wait(seconds);
    steps.push_back("stopper");
    // This ends the calling routine too, but takes hold only at its next co_await: the step in
    // progress runs on, so the note after the call is still made and the one after the second wait
    // is not.
    StopAllRoutines();
    steps.push_back("stopper goes on to its next wait");
    co_await engine::Wait(1.0);
    steps.push_back("never");
  }
  // Negative until Timed has finished, since play time starts at 0; the test runs frames as long
  // as it is below zero.
  double lastEnd = -1;
  engine::Routine Timed(double seconds) {
    co_await engine::Wait(seconds);
    lastEnd = engine().time();
  }
};

struct RoutineFixture : ::testing::Test {
  TestEngine t;
  engine::SceneObject* object = nullptr;
  Sequencer* seq = nullptr;
  RoutineFixture() {
    object = &t.scene().CreateObject("seq");
    seq = &object->Add<Sequencer>();
  }
};

TEST_F(RoutineFixture, AWaitEndsAtTheFirstFrameAtOrAfterItsTime) {
  struct Case {
    double wait;
    std::int64_t frameMicros;
    double expectedEnd;
  };
  // Started at time 0: 0.35 s at 0.05 s frames ends exactly at 0.35; at 0.1 s frames at 0.4; a wait of 0
  // still waits for the next frame.
  for (const Case c :
       {Case{0.35, 50000, 0.35}, Case{0.35, 100000, 0.4}, Case{0.0, 30000, 0.03}, Case{16.3, 100000, 16.3}}) {
    // A new engine for each case puts the start at time 0. For 0.35 s at 0.1 s frames, time 0.3 is
    // still short and 0.4 is the first frame past the wait; 16.3 s takes 163 frames and must not
    // end one late through rounding.
    TestEngine fresh;
    auto& s = fresh.scene().CreateObject("s").Add<Sequencer>();
    s.StartRoutine(s.Timed(c.wait));
    while (s.lastEnd < 0) fresh.Frame(c.frameMicros);
    EXPECT_NEAR(s.lastEnd, c.expectedEnd, 1e-9) << "wait " << c.wait;
  }
}

TEST_F(RoutineFixture, TheFirstStepRunsInsideStartAndReadyRoutinesResumeInWaitOrder) {
  seq->StartRoutine(seq->WaitThenNote(0.2, "long"));
  seq->StartRoutine(seq->WaitThenNote(0.1, "short"));
  seq->StartRoutine(seq->WaitThenNote(0.1, "later"));
  EXPECT_EQ(seq->steps, (std::vector<std::string>{"long:begin", "short:begin", "later:begin"}));
  t.Frame(300000);  // all three are due in the same frame: they resume in the order their waits began
  EXPECT_EQ(seq->steps, (std::vector<std::string>{"long:begin", "short:begin", "later:begin", "long:end",
                                                  "short:end", "later:end"}));
}

TEST_F(RoutineFixture, DeactivatingTheOwnerEndsItsRoutinesButDisablingTheScriptDoesNot) {
  seq->StartRoutine(seq->WaitThenNote(0.1, "a"));
  seq->SetEnabled(false);
  t.Frames(10);
  EXPECT_EQ(seq->steps.back(), "a:end");

  // The script is still disabled here, yet the routine starts, as its begin note shows below.
  seq->StartRoutine(seq->WaitThenNote(0.1, "b"));
  object->SetActive(false);
  // Active again before any frame runs, so the routine fails to come back because it was ended,
  // not because its object is inactive.
  object->SetActive(true);
  t.Frames(10);
  EXPECT_EQ(seq->steps.back(), "b:begin");
  EXPECT_EQ(t.engine.routines().CountOwnedBy(*seq), 0u);
}

// Notes its steps in a list that outlives any script.
engine::Routine NoteAfter(std::vector<std::string>& notes, double seconds) {
  notes.push_back("begin");
  co_await engine::Wait(seconds);
  notes.push_back("end");
}

TEST(Routine, WhatEndsARoutineAndWhatDoesNot) {
  struct Case {
    const char* what;
    std::function<void(engine::Scene&, engine::SceneObject&, Sequencer&)> act;
    bool ends;
  };
  const std::vector<Case> cases = {
      {"activating an active object again", [](auto&, auto& o, auto&) { o.SetActive(true); }, false},
      {"disabling the script", [](auto&, auto&, auto& s) { s.SetEnabled(false); }, false},
      {"deactivating a parent",
       [](auto& scene, auto& o, auto&) {
         engine::SceneObject& parent = scene.CreateObject("parent");
         o.SetParent(&parent);
         parent.SetActive(false);
       },
       true},
      {"destroying the object", [](auto& scene, auto& o, auto&) { scene.Destroy(o); }, true},
      {"destroying the script", [](auto& scene, auto&, auto& s) { scene.Destroy(s); }, true},
  };
  for (const auto& c : cases) {
    TestEngine t;
    std::vector<std::string> notes;
    engine::SceneObject& o = t.scene().CreateObject("owner");
    auto& seq = o.Add<Sequencer>();
    seq.StartRoutine(NoteAfter(notes, 0.1));
    // Acts after the first step has run and before the wait is due, so "begin" is noted in each
    // case. The object or script may be gone afterwards, which is why only the notes and the
    // engine are read from here on.
    c.act(t.scene(), o, seq);
    t.Frames(10);
    const std::vector<std::string> expected =
        c.ends ? std::vector<std::string>{"begin"} : std::vector<std::string>{"begin", "end"};
    EXPECT_EQ(notes, expected) << c.what;
    EXPECT_EQ(t.engine.routines().size(), 0u) << c.what;
  }
}

TEST_F(RoutineFixture, ARoutineMadeByOneScriptBelongsToTheScriptThatStartsIt) {
  engine::SceneObject& starterObject = t.scene().CreateObject("starter");
  auto& starter = starterObject.Add<Sequencer>();
  // The coroutine is a member of seq and writes to seq's steps, but starter runs it. Deactivating
  // seq's object below does not destroy seq, so the later write still has its target.
  starter.StartRoutine(seq->WaitThenNote(0.1, "borrowed"));
  object->SetActive(false);  // the maker goes away: the routine is not its own
  t.Frames(10);
  EXPECT_EQ(seq->steps.back(), "borrowed:end");

  starter.StartRoutine(seq->WaitThenNote(0.1, "again"));
  starterObject.SetActive(false);
  t.Frames(10);
  EXPECT_EQ(seq->steps.back(), "again:begin");
}

TEST_F(RoutineFixture, StoppingAllRoutinesFromInsideARoutineStepIsSafe) {
  seq->StartRoutine(seq->WaitThenNote(1.0, "victim"));
  seq->StartRoutine(seq->StopEverythingAfter(0.1));
  // 100 frames cover 2 s, past the victim's end at 1.0 s and the stopper's at 1.1 s, so a missing
  // note cannot mean a routine that is still waiting.
  t.Frames(100);
  EXPECT_EQ(seq->steps,
            (std::vector<std::string>{"victim:begin", "stopper", "stopper goes on to its next wait"}));
  EXPECT_EQ(t.engine.routines().size(), 0u);
}

TEST_F(RoutineFixture, ARoutineOnAnInactiveObjectDoesNotStartAndLogsAnError) {
  object->SetActive(false);
  // An id of 0 stands for a routine that was not started. Making the coroutine runs none of its
  // body, so no begin note appears.
  EXPECT_EQ(seq->StartRoutine(seq->WaitThenNote(0.1, "x")), 0u);
  EXPECT_TRUE(seq->steps.empty());
  ASSERT_EQ(t.engine.log().lines().size(), 1u);
  EXPECT_EQ(t.engine.log().lines()[0].level, engine::DevLog::Level::Error);
}

TEST_F(RoutineFixture, StopEndsOneRoutineAndLeavesTheOthers) {
  const engine::RoutineId a = seq->StartRoutine(seq->WaitThenNote(0.1, "a"));
  seq->StartRoutine(seq->WaitThenNote(0.1, "b"));
  seq->StopRoutine(a);
  EXPECT_FALSE(t.engine.routines().IsRunning(a));
  t.Frames(10);
  EXPECT_EQ(seq->steps, (std::vector<std::string>{"a:begin", "b:begin", "b:end"}));
}

}  // namespace

namespace {

// Counts the steps of each of its looping routines.
class Counter : public engine::Script {
 public:
  std::vector<int> steps;
  // Looks its counter up by index at each step, because a later push_back may move the vector's
  // storage while the loops are suspended.
  engine::Routine Loop(size_t i) {
    for (;;) {
      ++steps[i];
      co_await engine::NextFrame();
    }
  }
};

// Routines ended in any order, many at once or a few at a time, leave the others running and findable.
TEST(Routines, EndingRoutinesInAnyOrderLeavesTheOthersRunning) {
  constexpr size_t kCount = 40;
  struct Case {
    const char* name;
    std::function<bool(size_t)> ends;
  };
  for (const Case& c : {Case{"the first half", [](size_t i) { return i < kCount / 2; }},
                        Case{"the last half", [](size_t i) { return i >= kCount / 2; }},
                        Case{"every other one", [](size_t i) { return i % 2 == 0; }},
                        Case{"all but the last", [](size_t i) { return i + 1 < kCount; }},
                        Case{"a few", [](size_t i) { return i % 9 == 4; }}}) {
    TestEngine t;
    auto& counter = t.scene().CreateObject("c").Add<Counter>();
    // Sized before the loops start: each writes its slot within StartRoutine, without a bounds
    // check.
    counter.steps.assign(kCount, 0);
    std::vector<engine::RoutineId> ids;
    for (size_t i = 0; i < kCount; ++i) ids.push_back(counter.StartRoutine(counter.Loop(i)));
    t.Frame();
    size_t kept = kCount;
    for (size_t i = 0; i < kCount; ++i) {
      if (!c.ends(i)) continue;
      counter.StopRoutine(ids[i]);
      --kept;
      EXPECT_EQ(t.engine.routines().size(), kept) << c.name;
    }
    const std::vector<int> before = counter.steps;
    t.Frames(3);
    for (size_t i = 0; i < kCount; ++i) {
      EXPECT_EQ(counter.steps[i] - before[i], c.ends(i) ? 0 : 3) << c.name << ", routine " << i;
      EXPECT_EQ(t.engine.routines().IsRunning(ids[i]), !c.ends(i)) << c.name << ", routine " << i;
    }
    // A routine started after the ends joins the ones left.
    counter.steps.push_back(0);
    const engine::RoutineId late = counter.StartRoutine(counter.Loop(kCount));
    t.Frame();
    EXPECT_TRUE(t.engine.routines().IsRunning(late)) << c.name;
    // One step inside StartRoutine and one in the frame after it.
    EXPECT_EQ(counter.steps[kCount], 2) << c.name;
    EXPECT_EQ(t.engine.routines().size(), kept + 1) << c.name;
  }
}

}  // namespace
