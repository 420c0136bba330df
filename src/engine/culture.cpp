#include "engine/culture.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <string_view>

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
  // The exact decimal expansion of the value, cut and rounded by hand so that ties go away from zero. The
  // buffers hold a double's longest expansion (309 integer digits) in their own storage: no allocation.
  fmt::memory_buffer exact;
  fmt::format_to(std::back_inserter(exact), "{:.{}f}", value < 0 ? -value : value, decimals + 60);
  const std::string_view expansion(exact.data(), exact.size());
  const size_t point = expansion.find('.');
  const auto kept = static_cast<size_t>(decimals);
  fmt::memory_buffer digits;  // the integer digits and the kept decimals, without the point
  digits.append(expansion.substr(0, point));
  digits.append(expansion.substr(point + 1, kept));
  if (expansion[point + 1 + kept] >= '5') {
    size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) {
      digits.push_back('0');
      std::copy_backward(digits.begin(), digits.end() - 1, digits.end());
      digits[0] = '1';
    } else {
      digits[i - 1] += 1;
    }
  }
  const std::string_view all(digits.data(), digits.size());
  const size_t intLength = all.size() - kept;
  const bool allZero = std::all_of(all.begin(), all.end(), [](char c) { return c == '0'; });
  std::string text;
  if (value < 0 && !allZero) text += '-';
  text += all.substr(0, intLength);
  if (decimals > 0) {
    text += Culture::decimalSeparator;
    text += all.substr(intLength);
  }
  return text;
}

std::string Culture::TwoDigits(int value) { return fmt::format("{:02}", value); }

}  // namespace engine
