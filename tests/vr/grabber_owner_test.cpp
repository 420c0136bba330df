/*
 * Checks that a grabber resolves to an avatar above it in the hierarchy or to one whose hand
 * pointer leads to it, and that it resolves to null when neither applies, which the lambda reports
 * as "none".
 */
#include "vr/grabber_owner.hpp"

#include <gtest/gtest.h>

#include "vr/avatar_fixture.hpp"

namespace {

TEST(GrabberOwner, AGrabberBelongsToTheAvatarAboveItOrTheOneWhoseHandCarriesIt) {
  engine::Engine e;
  e.RegisterScene(0, [](engine::Scene& s) {
    testkit::BuildAvatar(s);
    // A second avatar whose hand bone is a root of its own, and a grabber nobody owns.
    engine::SceneObject& other = s.CreateObject("Other");
    auto& avatar = other.Add<vr::LocalAvatar>();
    engine::SceneObject& hand = s.CreateObject("LooseHand");
    // Other is not an ancestor of LooseHand, so this pointer is the only link from Palm to its
    // avatar.
    avatar.leftHand = &hand;
    s.CreateObject("Palm", &hand).Add<vr::Grabber>(vr::HandSide::Left);
    s.CreateObject("Stray").Add<vr::Grabber>();
  });
  e.LoadSceneNow(0);
  auto owner = [&](const char* path) -> std::string {
    engine::SceneObject* o = e.scene().Find(path);
    vr::LocalAvatar* avatar = vr::AvatarOf(*o->Get<vr::Grabber>());
    return avatar != nullptr ? avatar->object().name() : "none";
  };
  EXPECT_EQ(owner("RightHand"), "Avatar");
  EXPECT_EQ(owner("LeftHand"), "Avatar");
  EXPECT_EQ(owner("Palm"), "Other");
  EXPECT_EQ(owner("Stray"), "none");
}

}  // namespace
