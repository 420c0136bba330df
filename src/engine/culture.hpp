#pragma once

#include <string>

#include "engine/process_wide.hpp"

namespace engine {

// Number texts as the device's culture writes them. Process-wide; German by default (the audience).
class Culture {
 public:
  static char decimalSeparator;  // ',' German, '.' invariant
  // The device's setting, no progress of a run.
  static inline const ProcessWide processWide_{"Culture",
                                               {{"decimalSeparator", decimalSeparator, RunReset::Keeps}}};

  static void UseGerman() { decimalSeparator = ','; }
  static void UseInvariant() { decimalSeparator = '.'; }

  // Shortest text that reads back to the same float ("2,06", "0", "-1,5", "1E+20").
  static std::string Default(float value);
  // Fixed point with `decimals` digits, rounded half away from zero on the float's exact value ("F1", "F0").
  static std::string Fixed(double value, int decimals);
  static std::string F1(float value) { return Fixed(value, 1); }
  static std::string F0(float value) { return Fixed(value, 0); }
  // At least two digits ("07", "24", "123").
  static std::string TwoDigits(int value);
  // True/False as the log writes bools.
  static const char* Bool(bool value) { return value ? "True" : "False"; }
};

}  // namespace engine
