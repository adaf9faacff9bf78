// Unsigned whole numbers wider than the 128-bit registers, for the exact
// operations' intermediates: a joined dividend scaled by a power of the base,
// the product of two joined operands, the remainder scaled for 19 digits.
//
// Fixed capacity (kLimbs 32-bit limbs, least significant first), no
// allocation. Every operation here stays far below the capacity: the largest
// intermediate is a 128-bit integer part joined with 19 base-16 fraction
// digits and scaled by another 19 (about 2^280).
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/state.h"

namespace kestrune::wide {

using U128 = unsigned __int128;

// A 4-word run of the records and registers (most significant word first)
// as one 128-bit number, and back.
inline U128 Load(const Word* run) {
  U128 v = 0;
  for (std::size_t i = 0; i < kWideWords; ++i) v = (v << 32) | run[i];
  return v;
}

inline void Store(Word* run, U128 v) {
  for (std::size_t i = kWideWords; i-- > 0;) {
    run[i] = static_cast<Word>(v);
    v >>= 32;
  }
}

inline constexpr std::size_t kLimbs = 16;  // 512 bits

struct Nat {
  std::uint32_t limb[kLimbs] = {};  // limb[0] least significant
  std::size_t used = 0;             // limbs in use; limb[used - 1] != 0, or used == 0 for zero

  static Nat FromU128(U128 v);
  static Nat FromWords(const Word* run);  // a 4-word run, most significant word first
  static Nat Power(Word base, std::size_t exponent);

  bool IsZero() const { return used == 0; }
  bool FitsU128() const { return used <= 4; }
  U128 ToU128() const;            // the low 128 bits
  void ToWords(Word* run) const;  // the low 128 bits into a 4-word run, most significant first

  void MulSmall(std::uint32_t m);
  void AddSmall(std::uint32_t a);
  // Divides in place by d (not 0); returns the remainder.
  std::uint32_t DivSmall(std::uint32_t d);
};

int Compare(const Nat& a, const Nat& b);  // -1, 0, 1
Nat Add(const Nat& a, const Nat& b);
Nat Subtract(const Nat& a, const Nat& b);  // a >= b
Nat Multiply(const Nat& a, const Nat& b);
// quotient := a / d, remainder := a % d; d must not be zero.
void DivMod(const Nat& a, const Nat& d, Nat& quotient, Nat& remainder);

}  // namespace kestrune::wide
