#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace testkit {

// A parameterised case's name from its sentence, for a suite's name generator: each word capitalised, every
// character that is no letter or digit dropped ("both ends, at 0.4" gives "BothEndsAt04"). Test names must
// be identifiers; without a generator the runner names a case by the bytes of its parameter.
inline std::string CaseName(std::string_view sentence) {
  std::string name;
  bool wordStart = true;
  for (char c : sentence) {
    const auto u = static_cast<unsigned char>(c);
    if (!std::isalnum(u)) {
      wordStart = wordStart || std::isspace(u);
      continue;
    }
    name += wordStart ? static_cast<char>(std::toupper(u)) : c;
    wordStart = false;
  }
  return name;
}

}  // namespace testkit
