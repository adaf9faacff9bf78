/*
 * Lays out a base-2 text as the panel's binary lines in two passes. First the padded text (integer
 * zeros, digits, point, fraction zeros, fraction digits) goes into a LaidOutText buffer, which
 * stops taking characters once 112 are in. Then the buffer is cut into four-digit groups placed on
 * the out.line rows, with a blank between groups except right after the point.
 */
#include "window/binary_layout.h"

#include <cstdint>
#include <cstring>

namespace kestrune {

namespace {

inline constexpr std::uint64_t kMostFractionZeros = 64;

// The padded text, cut to its first 112 characters.
struct LaidOutText {
  char chars[kBinaryShownChars];
  std::size_t length = 0;

  bool Full() const { return length == kBinaryShownChars; }
  void Put(char c) {
    if (!Full()) chars[length++] = c;
  }
  void PutZeros(std::uint64_t count) {
    for (std::uint64_t i = 0; i < count && !Full(); ++i) Put('0');
  }
  void PutRun(const char* run, std::size_t count) {
    for (std::size_t i = 0; i < count && !Full(); ++i) Put(run[i]);
  }
};

}  // namespace

void LayOutBinaryText(const char* text, Word fracLeadingZeros, BinaryLines& out) {
  out = BinaryLines{};
  const bool negative = text[0] == '-';
  const char* digits = text + (negative ? 1 : 0);
  const char* point = std::strchr(digits, '.');
  const std::size_t intLength = point ? static_cast<std::size_t>(point - digits) : std::strlen(digits);
  const char* fraction = point ? point + 1 : "";
  const std::size_t fracLength = std::strlen(fraction);

  LaidOutText laid;
  laid.PutZeros((4 - intLength % 4) % 4);
  laid.PutRun(digits, intLength);
  if (fracLength > 0) {
    // D = length - Z in the panel's 32-bit words; D mod 4 does not depend on the wrap.
    const Word significant = static_cast<Word>(fracLength) - fracLeadingZeros;
    // Each of the Z leading zeros is already one digit in the text, so 3 more make it a group; for
    // "0.0101" with Z 1, significant is 3, giving 1 + 3 = 4 zeros and the fraction "00000101",
    // laid out as "0000 0101".
    std::uint64_t zeros = (4 - significant % 4) % 4 + 3ull * fracLeadingZeros;
    if (zeros > kMostFractionZeros) zeros = kMostFractionZeros;
    laid.Put('.');
    laid.PutZeros(zeros);
    laid.PutRun(fraction, fracLength);
  }

  std::size_t line = 0;
  std::size_t lineLength = 0;
  std::size_t groups = 0;
  std::size_t groupsPerLine = negative ? 3 : 4;
  char* current = out.line[0];
  if (negative) current[lineLength++] = '-';
  // An empty, non-negative text gives no lines at all.
  out.count = (negative || laid.length > 0) ? 1 : 0;

  std::size_t i = 0;
  while (i < laid.length) {
    if (laid.chars[i] == '.') {
      current[lineLength++] = '.';
      ++i;
      continue;
    }
    if (groups == groupsPerLine) {
      // Once the seventh line is full, the remaining groups are dropped.
      if (line + 1 == kBinaryLineCount) break;
      current = out.line[++line];
      lineLength = 0;
      groups = 0;
      groupsPerLine = 4;
      out.count = line + 1;
    } else if (groups > 0 && current[lineLength - 1] != '.') {
      current[lineLength++] = ' ';
    }
    // A group also ends at the point; the integer part was padded to a multiple of four, so the
    // point falls on a group boundary.
    for (std::size_t k = 0; k < 4 && i < laid.length && laid.chars[i] != '.'; ++k) {
      current[lineLength++] = laid.chars[i++];
    }
    ++groups;
  }
}

}  // namespace kestrune
