#pragma once

#include <string>

namespace vr {

// The pose a hand shows at run time, known by its name ("Default", "Pointing", "Grab", ...).
struct HandPose {
  std::string name;
};

}  // namespace vr
