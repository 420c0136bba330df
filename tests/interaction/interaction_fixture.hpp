#pragma once

#include "interaction/button_pointer.hpp"
#include "interaction/grabbable_object_counter.hpp"
#include "interaction/vr_button.hpp"
#include "interaction/watch_pointer.hpp"
#include "vr/avatar_fixture.hpp"

namespace testkit {

// The avatar fixture with the process-wide values of the interaction scripts cleared before and after.
class InteractionTest : public AvatarTest {
 protected:
  void SetUp() override { ResetInteraction(); }
  void TearDown() override { ResetInteraction(); }

  static void ResetInteraction() {
    interaction::GrabbableObjectCounter::ResetForTests();
    interaction::VRButton::ResetForTests();
    interaction::ButtonPointer::ResetForTests();
    interaction::WatchPointer::ResetForTests();
  }
};

}  // namespace testkit
