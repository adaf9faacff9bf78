// Unsigned whole numbers of any width for the tests that check the calculator
// against arithmetic of their own: 32-bit limbs, least significant first, no
// high zero limbs. Plain and slow on purpose (division bit by bit), and
// sharing nothing with the engine's own wide numbers.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestrune::testsupport {

class Nat {
 public:
  Nat() = default;
  explicit Nat(std::uint64_t v) {
    for (; v != 0; v >>= 32) limbs_.push_back(static_cast<std::uint32_t>(v));
  }
  bool IsZero() const { return limbs_.empty(); }
  std::size_t Bits() const {
    return limbs_.empty() ? 0 : 32 * (limbs_.size() - 1) + (32 - __builtin_clz(limbs_.back()));
  }

  friend int Compare(const Nat& a, const Nat& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }
  friend Nat operator+(const Nat& a, const Nat& b) {
    Nat s;
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < std::max(a.limbs_.size(), b.limbs_.size()) || carry != 0; ++i) {
      carry += a.Limb(i) + static_cast<std::uint64_t>(b.Limb(i));
      s.limbs_.push_back(static_cast<std::uint32_t>(carry));
      carry >>= 32;
    }
    s.Trim();
    return s;
  }
  // a - b, a >= b.
  friend Nat operator-(const Nat& a, const Nat& b) {
    Nat d;
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
      std::int64_t t = static_cast<std::int64_t>(a.limbs_[i]) - b.Limb(i) - borrow;
      borrow = t < 0 ? 1 : 0;
      d.limbs_.push_back(static_cast<std::uint32_t>(t + (borrow << 32)));
    }
    d.Trim();
    return d;
  }
  friend Nat operator*(const Nat& a, const Nat& b) {
    Nat p;
    if (a.IsZero() || b.IsZero()) return p;
    p.limbs_.assign(a.limbs_.size() + b.limbs_.size(), 0);
    for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
      std::uint64_t carry = 0;
      for (std::size_t j = 0; j < b.limbs_.size(); ++j) {
        carry += static_cast<std::uint64_t>(a.limbs_[i]) * b.limbs_[j] + p.limbs_[i + j];
        p.limbs_[i + j] = static_cast<std::uint32_t>(carry);
        carry >>= 32;
      }
      p.limbs_[i + b.limbs_.size()] = static_cast<std::uint32_t>(carry);
    }
    p.Trim();
    return p;
  }
  // Quotient and remainder, by shifting and subtracting one bit at a time
  // (in place, so that each bit costs no allocation).
  friend void DivMod(const Nat& a, const Nat& d, Nat& q, Nat& r) {
    q = Nat();
    r = Nat();
    for (std::size_t i = a.Bits(); i-- > 0;) {
      r.ShiftLeftOne(((a.limbs_[i / 32] >> (i % 32)) & 1) != 0);
      if (Compare(r, d) >= 0) {
        r.SubtractInPlace(d);
        q.SetBit(i);
      }
    }
  }
  // this / d for a one-limb d > 0, in place; returns the remainder: long
  // division limb by limb, for writing digits.
  std::uint32_t DivideBy(std::uint32_t d) {
    std::uint64_t r = 0;
    for (std::size_t i = limbs_.size(); i-- > 0;) {
      const std::uint64_t cur = (r << 32) | limbs_[i];
      limbs_[i] = static_cast<std::uint32_t>(cur / d);
      r = cur % d;
    }
    Trim();
    return static_cast<std::uint32_t>(r);
  }
  // this * m + add for one-limb m and add, in place, for reading digits.
  void MulAdd(std::uint32_t m, std::uint32_t add) {
    std::uint64_t carry = add;
    for (std::uint32_t& limb : limbs_) {
      carry += static_cast<std::uint64_t>(limb) * m;
      limb = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    Trim();
  }
  friend Nat DivSmall(const Nat& a, std::uint32_t d, std::uint32_t& remainder) {
    Nat q = a;
    remainder = q.DivideBy(d);
    return q;
  }
  friend Nat MulAddSmall(const Nat& a, std::uint32_t m, std::uint32_t add) {
    Nat p = a;
    p.MulAdd(m, add);
    return p;
  }
  static Nat Power(std::uint64_t base, std::size_t n) {
    Nat p(1);
    for (std::size_t i = 0; i < n; ++i) {
      if (base <= 0xFFFFFFFFu) {
        p.MulAdd(static_cast<std::uint32_t>(base), 0);
      } else {
        p = p * Nat(base);
      }
    }
    return p;
  }
  std::uint32_t Limb(std::size_t i) const { return i < limbs_.size() ? limbs_[i] : 0; }
  std::uint32_t Low() const { return Limb(0); }
  void SetBit(std::size_t i) {
    if (limbs_.size() <= i / 32) limbs_.resize(i / 32 + 1, 0);
    limbs_[i / 32] |= std::uint32_t{1} << (i % 32);
  }

 private:
  // this = this * 2 + bit.
  void ShiftLeftOne(bool bit) {
    std::uint32_t carry = bit ? 1 : 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint32_t next = limb >> 31;
      limb = (limb << 1) | carry;
      carry = next;
    }
    if (carry != 0) limbs_.push_back(carry);
  }
  // this -= d, this >= d.
  void SubtractInPlace(const Nat& d) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      const std::int64_t t = static_cast<std::int64_t>(limbs_[i]) - d.Limb(i) - borrow;
      borrow = t < 0 ? 1 : 0;
      limbs_[i] = static_cast<std::uint32_t>(t + (borrow << 32));
    }
    Trim();
  }
  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }
  std::vector<std::uint32_t> limbs_;
};

}  // namespace kestrune::testsupport
