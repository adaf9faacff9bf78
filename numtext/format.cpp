// FormatNumber: CurrentValue -> FormatText (and DisplayText, CurrentIntText,
// CurrentFracText).
//
// Digits are peeled off least significant first into ParseText as scratch:
// first the digits of FracWords, its leading zeros and the point, then the
// integer digits. The scratch is then copied reversed behind the sign. Each
// digit is the remainder of a division by the base, as DivWord in its
// quotient-only mode gives it; the divisions are made here on 64-bit pieces
// so that even the 256 digits of a full base-2 value take well under a
// microsecond, and the registers are left as the digit-by-digit divisions
// leave them (WorkA and QuotientReg zero, WorkB's low word the base).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/primitives.h"
#include "engine/wide.h"
#include "numtext/numtext.h"
#include "numtext/state.h"

namespace kestrune {

namespace {

using Wide = unsigned __int128;

// Zeros after the point are copied from ZeroRun, so at most this many.
constexpr std::size_t kMaxLeadingZeros = sizeof(ZeroRun) - 1;

// sign + 128 digits + point + zeros + 128 digits + NUL fits every buffer.
static_assert(1 + 128 + 1 + kMaxLeadingZeros + 128 + 1 <= kTextCapacity);

constexpr std::uint64_t kTenTo19 = 10000000000000000000ull;

// Writes the digits of `value` in `base` into `scratch` from `n` on, least
// significant first, and returns the new end. Always writes one digit.
std::size_t PeelDigits(Wide value, Word base, char* scratch, std::size_t n) {
  if (base == 2 || base == 8 || base == 16) {
    const unsigned shift = base == 2 ? 1 : base == 8 ? 3 : 4;
    do {
      scratch[n++] = DigitChar(static_cast<unsigned>(value & (base - 1)));
      value >>= shift;
    } while (value != 0);
    return n;
  }
  if (base == 10) {  // 19 digits at a time from 64-bit pieces
    while (value > UINT64_MAX) {
      std::uint64_t piece = static_cast<std::uint64_t>(value % kTenTo19);
      value /= kTenTo19;
      for (int i = 0; i < 19; ++i) {
        scratch[n++] = DigitChar(static_cast<unsigned>(piece % 10));
        piece /= 10;
      }
    }
    std::uint64_t rest = static_cast<std::uint64_t>(value);
    do {
      scratch[n++] = DigitChar(static_cast<unsigned>(rest % 10));
      rest /= 10;
    } while (rest != 0);
    return n;
  }
  if (base < 2) {  // never handed one; a single "0" rather than no end
    scratch[n++] = '0';
    return n;
  }
  do {
    scratch[n++] = DigitChar(static_cast<unsigned>(value % base));
    value /= base;
  } while (value != 0);
  return n;
}

}  // namespace

void FormatNumber() {
  const NumberRecord& v = Engine.CurrentValue;
  NumText.FormattedFracDigits = 0;
  const Word keptBase = Engine.CurrentBase;
  if (NumText.PanelBase != 0) Engine.CurrentBase = NumText.PanelBase;
  const Word base = Engine.CurrentBase;

  char* scratch = NumText.ParseText;
  std::size_t n = 0;
  const Wide fraction = wide::Load(v.FracWords);
  if (fraction != 0) {
    n = PeelDigits(fraction, base, scratch, n);
    const std::size_t zeros = std::min<std::size_t>(v.FracLeadingZeros, kMaxLeadingZeros);
    std::memcpy(scratch + n, ZeroRun, zeros);
    n += zeros;
    NumText.FormattedFracDigits = static_cast<Word>(n);
    scratch[n++] = '.';
  }
  n = PeelDigits(wide::Load(v.IntWords), base, scratch, n);
  ZeroWords(Engine.WorkA.IntWords, kWideWords);
  ZeroWords(Engine.QuotientReg, kWideWords);
  Engine.WorkB.IntWords[3] = base;

  char* out = NumText.FormatText;
  std::size_t k = 0;
  if (v.Negative == 1) out[k++] = '-';
  while (n > 0) out[k++] = scratch[--n];
  out[k] = 0;

  if (base == Engine.ParseBase) {
    const char* point = std::strchr(out, '.');
    const std::size_t intLength = point ? static_cast<std::size_t>(point - out) : k;
    std::memcpy(Engine.CurrentIntText, out, intLength);
    Engine.CurrentIntText[intLength] = 0;
    if (point) {
      std::strcpy(Engine.CurrentFracText, point + 1);
    } else {
      Engine.CurrentFracText[0] = 0;
    }
  }
  if (base == 10 && NumText.FloatFormatting == 0) NumText.LastFracLeadingZeros = v.FracLeadingZeros;
  if (NumText.HoldDisplayText != kHoldDisplayTextOn) std::strcpy(NumText.DisplayText, out);
  Engine.CurrentBase = keptBase;
}

void RebaseRecord(NumberRecord& record, Word base) {
  const auto digits = [base](const Word* run) {
    Word count = 0;
    for (wide::U128 v = wide::Load(run); v != 0; v /= base) ++count;
    return count;
  };
  record.IntDigits = digits(record.IntWords);
  const Word fracDigits = digits(record.FracWords);
  if (fracDigits != 0) record.FracDigits = record.FracLeadingZeros + fracDigits;
}

void WriteExactResult(ExactStatus status) {
  if (status == ExactStatus::kFits) {
    FormatNumber();
    return;
  }
  std::memcpy(NumText.DisplayText, kOutOfRangeText, sizeof kOutOfRangeText);
  std::memcpy(NumText.FormatText, kOutOfRangeText, sizeof kOutOfRangeText);
}

}  // namespace kestrune
