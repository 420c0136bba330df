#include "engine/culture.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace engine {

char Culture::decimalSeparator = ',';

namespace {

std::string Localize(std::string text) {
  std::replace(text.begin(), text.end(), '.', Culture::decimalSeparator);
  return text;
}

}  // namespace

std::string Culture::Default(float value) {
  std::string text = fmt::format("{}", value);
  for (char& c : text) {
    if (c == 'e') c = 'E';
  }
  if (text == "-0") text = "0";
  return Localize(std::move(text));
}

std::string Culture::Fixed(double value, int decimals) {
  // The exact decimal expansion of the value, cut and rounded by hand so that ties go away from zero.
  std::string exact = fmt::format("{:.{}f}", value < 0 ? -value : value, decimals + 60);
  const auto point = exact.find('.');
  std::string digits = exact.substr(0, point) + exact.substr(point + 1, static_cast<size_t>(decimals));
  const bool roundUp = exact[point + 1 + static_cast<size_t>(decimals)] >= '5';
  if (roundUp) {
    int i = static_cast<int>(digits.size()) - 1;
    while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
    if (i < 0) {
      digits.insert(digits.begin(), '1');
    } else {
      digits[static_cast<size_t>(i)] += 1;
    }
  }
  std::string intPart = digits.substr(0, digits.size() - static_cast<size_t>(decimals));
  std::string text = intPart;
  if (decimals > 0) {
    text += Culture::decimalSeparator;
    text += digits.substr(intPart.size());
  }
  const bool allZero = std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; });
  if (value < 0 && !allZero) text.insert(text.begin(), '-');
  return text;
}

std::string Culture::TwoDigits(int value) { return fmt::format("{:02}", value); }

}  // namespace engine
