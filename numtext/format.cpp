// FormatNumber: CurrentValue -> FormatText (and DisplayText, CurrentIntText,
// CurrentFracText).
//
// Digits are peeled off least significant first by dividing by the base
// (DivWord, quotient only) into ParseText as scratch: first the digits of
// FracWords, its leading zeros and the point, then the integer digits. The
// scratch is then copied reversed behind the sign.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/primitives.h"
#include "numtext/numtext.h"

namespace kestrune {

namespace {

// Zeros after the point are copied from ZeroRun, so at most this many.
constexpr std::size_t kMaxLeadingZeros = sizeof(ZeroRun) - 1;

// sign + 128 digits + point + zeros + 128 digits + NUL fits every buffer.
static_assert(1 + 128 + 1 + kMaxLeadingZeros + 128 + 1 <= kTextCapacity);

bool IsZero(const Word* run) {
  for (std::size_t i = 0; i < kWideWords; ++i) {
    if (run[i] != 0) return false;
  }
  return true;
}

char DigitChar(Word value) {
  return static_cast<char>(value < 10 ? '0' + value : value + 0x37);
}

// Writes the digits of WorkA.IntWords into `scratch` from `n` on, least
// significant first, and returns the new end. Always writes one digit.
std::size_t PeelDigits(char* scratch, std::size_t n) {
  do {
    S.OpContext.QuotientOnly = 1;
    const Word digit = DivWord();
    S.OpContext.QuotientOnly = 0;
    CopyWords(S.WorkA.IntWords, S.QuotientReg, kWideWords);
    scratch[n++] = DigitChar(digit);
  } while (!IsZero(S.WorkA.IntWords));
  return n;
}

}  // namespace

void FormatNumber() {
  const NumberRecord& v = S.CurrentValue;
  S.FormattedFracDigits = 0;
  const Word keptBase = S.CurrentBase;
  if (S.PanelBase != 0) S.CurrentBase = S.PanelBase;
  const Word base = S.CurrentBase;

  char* scratch = S.ParseText;
  std::size_t n = 0;
  S.WorkB.IntWords[3] = base;
  if (!IsZero(v.FracWords)) {
    CopyWords(S.WorkA.IntWords, v.FracWords, kWideWords);
    n = PeelDigits(scratch, n);
    const std::size_t zeros = std::min<std::size_t>(v.FracLeadingZeros, kMaxLeadingZeros);
    std::memcpy(scratch + n, ZeroRun, zeros);
    n += zeros;
    S.FormattedFracDigits = static_cast<Word>(n);
    scratch[n++] = '.';
  }
  CopyWords(S.WorkA.IntWords, v.IntWords, kWideWords);
  n = PeelDigits(scratch, n);

  char* out = S.FormatText;
  std::size_t k = 0;
  if (v.Negative == 1) out[k++] = '-';
  while (n > 0) out[k++] = scratch[--n];
  out[k] = 0;

  if (base == S.ParseBase) {
    const char* point = std::strchr(out, '.');
    const std::size_t intLength = point ? static_cast<std::size_t>(point - out) : k;
    std::memcpy(S.CurrentIntText, out, intLength);
    S.CurrentIntText[intLength] = 0;
    if (point) {
      std::strcpy(S.CurrentFracText, point + 1);
    } else {
      S.CurrentFracText[0] = 0;
    }
  }
  if (base == 10 && S.FloatFormatting == 0) S.LastFracLeadingZeros = v.FracLeadingZeros;
  if (S.HoldDisplayText != kHoldDisplayTextOn) std::strcpy(S.DisplayText, out);
  S.CurrentBase = keptBase;
}

}  // namespace kestrune
