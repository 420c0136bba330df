#pragma once

namespace vr {

// The two hands; the values are the ones the grab bookkeeping uses (left 0, right 1).
enum class HandSide { Left = 0, Right = 1 };

inline const char* HandName(HandSide side) { return side == HandSide::Left ? "left" : "right"; }

}  // namespace vr
