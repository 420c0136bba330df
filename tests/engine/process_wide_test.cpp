/*
 * Registers local variables with a process-wide registry and checks which of them each reset puts
 * back. The tests change the variables directly, call a static reset and read them again, so a
 * registration works on the variables themselves and not on copies. The registry is shared by the
 * whole process, which is why expectations on names first filter out other owners. An entry lasts
 * as long as its ProcessWide object.
 */
#include "engine/process_wide.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::ProcessWide;
using engine::RunReset;

// The registered names of the stand-in owners these tests register (the program's owners are there too).
std::vector<std::string> Probes(RunReset kind) {
  std::vector<std::string> names = ProcessWide::Names(kind);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  std::erase_if(names, [](const std::string& n) { return n.rfind("Probe", 0) != 0; });
  return names;
}

TEST(ProcessWide, ATestResetRestoresEveryValueTheRunsResetOnlyThoseItClearsAndListsStayTheSameObjects) {
  bool flag = true;  // the value at registration is the process start, whatever it is
  int count = 3;
  char separator = ',';
  std::vector<int> list;
  // Declared after the variables it refers to, so it is destroyed, and the registration ended,
  // before they are.
  const ProcessWide registered{"Probe",
                               {{"flag", flag, RunReset::Clears},
                                {"count", count, RunReset::Keeps},
                                {"separator", separator, RunReset::Keeps},
                                {"list", list, RunReset::Clears}}};
  const auto dirty = [&] {
    // Each value differs from its registered one, so a value the reset skipped cannot pass for a
    // restored one.
    flag = false;
    count = 7;
    separator = '.';
    list = {1, 2};
  };

  dirty();
  const int* entries = list.data();
  ProcessWide::ResetRun();
  EXPECT_TRUE(flag);
  EXPECT_EQ(count, 7);
  EXPECT_EQ(separator, '.');
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.data(), entries);  // emptied in place: the storage stays

  dirty();
  ProcessWide::ResetForTests();
  EXPECT_TRUE(flag);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(separator, ',');
  EXPECT_TRUE(list.empty());
}

TEST(ProcessWide, OwnersAreWalkedByNameWhateverOrderTheyRegisteredInAndLeaveWithTheirRegistration) {
  bool z = false, a = false, kept = false;
  {
    // Registered in reverse name order: a walk in registration order would list ProbeZeta.z first.
    const ProcessWide zeta{"ProbeZeta", {{"z", z, RunReset::Clears}}};
    const ProcessWide alpha{"ProbeAlpha", {{"a", a, RunReset::Clears}, {"kept", kept, RunReset::Keeps}}};
    EXPECT_EQ(Probes(RunReset::Clears), (std::vector<std::string>{"ProbeAlpha.a", "ProbeZeta.z"}));
    EXPECT_EQ(Probes(RunReset::Keeps), (std::vector<std::string>{"ProbeAlpha.kept"}));
  }
  EXPECT_TRUE(Probes(RunReset::Clears).empty());
  z = true;
  ProcessWide::ResetForTests();  // no longer registered: left alone
  EXPECT_TRUE(z);
}

}  // namespace
