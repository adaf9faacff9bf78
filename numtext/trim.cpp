// TrimResultText: tidies the fraction of a result text in place.
//
// p is the index of the character just before the fraction digits: the point
// of a result text, or the first digit of a bare digit text, which then stands
// in the place of the point. Only characters from p on change, and the text
// only gets shorter (rule C's raise changes one character before the cut).
#include <cstddef>
#include <cstring>

#include "numtext/numtext.h"
#include "numtext/state.h"

namespace kestrune {

namespace {

constexpr std::size_t kZeroRunCut = 9;  // nine "0" in a row end a fraction

// True when the `count` characters from `at` are all "0" within `length`.
bool ZerosFrom(const char* text, std::size_t length, std::size_t at, std::size_t count) {
  if (at + count > length) return false;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] != '0') return false;
  }
  return true;
}

}  // namespace

void TrimResultText(char* text, std::size_t p) {
  const std::size_t length = std::strlen(text);
  if (p >= length) return;

  // Rule A: a fraction whose first nine digits are zeros goes, point and all.
  if (NumText.ReciprocalPending == 0 && ZerosFrom(text, length, p + 1, kZeroRunCut)) {
    text[p] = 0;
    return;
  }

  if (NumText.FloatMode == 0) {
    // Rule B: cut the run of zeros that ends the text.
    std::size_t end = length;
    while (end > p && text[end - 1] == '0') --end;
    text[end] = 0;
    return;
  }

  // Rule C: the first zero run of nine, or the first pair of nines after
  // another character, from the second fraction digit on.
  for (std::size_t q = p + 2; q < length; ++q) {
    if (q >= p + 4 && ZerosFrom(text, length, q, kZeroRunCut)) {
      while (q > 0 && text[q - 1] == '0') --q;
      if (q > 0 && text[q - 1] == '.') --q;
      text[q] = 0;
      return;
    }
    // An "F" (base 16) before the nines has no next digit and is not raised.
    if (text[q - 1] != '9' && text[q - 1] != 'F' && text[q] == '9' && text[q + 1] == '9') {
      ++text[q - 1];
      text[q] = 0;
      return;
    }
  }
}

}  // namespace kestrune
