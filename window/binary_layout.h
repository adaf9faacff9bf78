// The binary lines of the base panel: a base-2 text in groups of four digits,
// four groups to a line.
//
//   integer part   padded on the left with zeros to a multiple of four digits;
//   fraction part  each of its Z leading zeros becomes a group "0000" of its own
//                  and the digits after them are padded on the left to a
//                  multiple of four (at most 64 zeros are added in all);
//   the point      stands directly between the last integer group and the first
//                  fraction group, in the place of the blank.
//
//   "10011010010.101", Z 0  ->  "0100 1101 0010.0101"
//   "0.0101", Z 1           ->  "0000.0000 0101"
//   16 ones "." "0101"      ->  "1111 1111 1111 1111." / "0101"
//
// Only the first 112 characters of the padded text (the point included) are
// laid out, seven lines of four groups at most; the rest is not shown. The
// input may be of any length: nothing is copied past these 112 characters.
//
// A negative value keeps its "-" in front of the first group. So that the first
// line still fits the panel's width, it then holds three groups instead of
// four; the groups themselves stay aligned on four-digit boundaries.
#pragma once

#include <cstddef>

#include "engine/state.h"

namespace kestrune {

inline constexpr std::size_t kBinaryShownChars = 112;
inline constexpr std::size_t kBinaryLineCount = 7;
inline constexpr std::size_t kBinaryLineCapacity = 24;  // "-" 4 groups, 3 blanks, ".", NUL

struct BinaryLines {
  char line[kBinaryLineCount][kBinaryLineCapacity];
  std::size_t count;
};

// `text`: the base-2 text as the formatter writes it. `fracLeadingZeros`: the
// count Z of zeros directly after the point, as the value's record holds it (it
// may differ from the zeros the text shows; counts are taken modulo 2^32, as
// the panel's words are).
void LayOutBinaryText(const char* text, Word fracLeadingZeros, BinaryLines& out);

}  // namespace kestrune
