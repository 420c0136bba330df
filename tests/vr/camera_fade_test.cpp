/*
 * Runs a fade part of the way, replaces it and follows the second request out and back, at 20 ms a
 * frame.
 */
#include <gtest/gtest.h>

#include "vr_scene.hpp"

namespace {

TEST(CameraFade, FadesToTheColourThenBackAndANewRequestReplacesTheRunningOne) {
  testing_support::VrScene vr;
  std::vector<std::string> calls;
  vr.fade->Request(
      {0.5f, 1.0f, {0, 0, 0, 1}, [&] { calls.push_back("out"); }, [&] { calls.push_back("in"); }});
  vr.Frames(10);  // 0.2 s of 0.5 s
  EXPECT_NEAR(vr.fade->overlay().w, 0.4f, 1e-5f);

  // Replaced from its current overlay: 0.4 to 1 over 1 s.
  vr.fade->Request({1.0f, 1.0f, {0, 0, 0, 1}, [&] { calls.push_back("second out"); }, {}});
  vr.Frames(25);
  // Half of the second fade out: 0.4 + 0.5 * 0.6.
  EXPECT_NEAR(vr.fade->overlay().w, 0.7f, 1e-5f);
  vr.Frames(25);
  EXPECT_EQ(calls, (std::vector<std::string>{"second out"})) << "the first request's callbacks never run";
  EXPECT_FLOAT_EQ(vr.fade->overlay().w, 1.0f);
  // 1 s of fading back from full cover to none.
  vr.Frames(50);
  EXPECT_FLOAT_EQ(vr.fade->overlay().w, 0.0f);
  EXPECT_FALSE(vr.fade->busy());
}

}  // namespace
