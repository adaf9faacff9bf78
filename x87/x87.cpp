// Each routine loads its operands from memory onto the register stack, runs
// its instruction and stores the result back, leaving the stack as it found
// it. Clobbering every stack register keeps the compiler from holding values
// of its own there across the block.
#include "x87/x87.h"

namespace kestrune {

#define KESTRUNE_X87_STACK "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)"

// With the out-of-range argument in st(0): st(0) := st(0) rem 2*pi, the
// remainder of fprem1 (|st(0)| <= pi). fprem1 reduces the exponent by at most
// 63 per round and sets C2 while the reduction is incomplete.
#define KESTRUNE_X87_REDUCE_TWO_PI \
  "fldpi\n\t"                      \
  "fadd %%st(0), %%st(0)\n\t"      \
  "fxch %%st(1)\n\t"               \
  "1:\n\t"                         \
  "fprem1\n\t"                     \
  "fnstsw %%ax\n\t"                \
  "testw $0x400, %%ax\n\t"         \
  "jnz 1b\n\t"                     \
  "fstp %%st(1)\n\t"

// Runs `op` on st(0); when it reports an argument out of range (C2, bit 10 of
// the status word), reduces st(0) and runs `op` again.
#define KESTRUNE_X87_WITH_REDUCTION(op)        \
  op "\n\t"                                    \
     "fnstsw %%ax\n\t"                         \
     "testw $0x400, %%ax\n\t"                  \
     "jz 2f\n\t" KESTRUNE_X87_REDUCE_TWO_PI op \
     "\n\t"                                    \
     "2:\n\t"

void X87LoadControlWord(X87ControlWord word) { asm volatile("fldcw %0" : : "m"(word) : "memory"); }

X87ControlWord X87ControlWordInForce() {
  X87ControlWord word;
  asm volatile("fnstcw %0" : "=m"(word) : : "memory");
  return word;
}

void X87Reset() { asm volatile("fninit" : : : "memory", KESTRUNE_X87_STACK); }

long double X87Sin(long double x) {
  long double r;
  asm volatile("fldt %1\n\t" KESTRUNE_X87_WITH_REDUCTION("fsin") "fstpt %0"
               : "=m"(r)
               : "m"(x)
               : "ax", "cc", "memory", KESTRUNE_X87_STACK);
  return r;
}

long double X87Cos(long double x) {
  long double r;
  asm volatile("fldt %1\n\t" KESTRUNE_X87_WITH_REDUCTION("fcos") "fstpt %0"
               : "=m"(r)
               : "m"(x)
               : "ax", "cc", "memory", KESTRUNE_X87_STACK);
  return r;
}

long double X87Tan(long double x) {
  // fptan pushes 1.0 above the tangent when it succeeds, nothing when not.
  long double r;
  asm volatile("fldt %1\n\t"
               KESTRUNE_X87_WITH_REDUCTION("fptan")
               "fstp %%st(0)\n\t"
               "fstpt %0"
               : "=m"(r) : "m"(x) : "ax", "cc", "memory", KESTRUNE_X87_STACK);
  return r;
}

X87SineCosine X87SinCos(long double x) {
  // fsincos leaves the cosine in st(0) and the sine in st(1).
  long double s, c;
  asm volatile("fldt %2\n\t"
               KESTRUNE_X87_WITH_REDUCTION("fsincos")
               "fstpt %1\n\t"
               "fstpt %0"
               : "=m"(s), "=m"(c) : "m"(x) : "ax", "cc", "memory", KESTRUNE_X87_STACK);
  return {s, c};
}

long double X87Atan2(long double y, long double x) {
  // fpatan: st(1) := atan(st(1) / st(0)) in the quadrant of (st(0), st(1)); pop.
  long double r;
  asm volatile(
      "fldt %1\n\t"
      "fldt %2\n\t"
      "fpatan\n\t"
      "fstpt %0"
      : "=m"(r)
      : "m"(y), "m"(x)
      : "memory", KESTRUNE_X87_STACK);
  return r;
}

long double X87YLog2X(long double y, long double x) {
  // fyl2x: st(1) := st(1) * log2(st(0)); pop.
  long double r;
  asm volatile(
      "fldt %1\n\t"
      "fldt %2\n\t"
      "fyl2x\n\t"
      "fstpt %0"
      : "=m"(r)
      : "m"(y), "m"(x)
      : "memory", KESTRUNE_X87_STACK);
  return r;
}

long double X87Exp2Minus1(long double x) {
  long double r;
  asm volatile(
      "fldt %1\n\t"
      "f2xm1\n\t"
      "fstpt %0"
      : "=m"(r)
      : "m"(x)
      : "memory", KESTRUNE_X87_STACK);
  return r;
}

long double X87Scale(long double x, long double n) {
  // fscale: st(0) := st(0) * 2^trunc(st(1)); the exponent n is then dropped.
  long double r;
  asm volatile(
      "fldt %2\n\t"
      "fldt %1\n\t"
      "fscale\n\t"
      "fstp %%st(1)\n\t"
      "fstpt %0"
      : "=m"(r)
      : "m"(x), "m"(n)
      : "memory", KESTRUNE_X87_STACK);
  return r;
}

long double X87RoundToInt(long double x) {
  long double r;
  asm volatile(
      "fldt %1\n\t"
      "frndint\n\t"
      "fstpt %0"
      : "=m"(r)
      : "m"(x)
      : "memory", KESTRUNE_X87_STACK);
  return r;
}

long double X87Sqrt(long double x) {
  long double r;
  asm volatile(
      "fldt %1\n\t"
      "fsqrt\n\t"
      "fstpt %0"
      : "=m"(r)
      : "m"(x)
      : "memory", KESTRUNE_X87_STACK);
  return r;
}

long double X87Pi() {
  long double r;
  asm volatile("fldpi\n\tfstpt %0" : "=m"(r) : : "memory", KESTRUNE_X87_STACK);
  return r;
}

long double X87Log2Ten() {
  long double r;
  asm volatile("fldl2t\n\tfstpt %0" : "=m"(r) : : "memory", KESTRUNE_X87_STACK);
  return r;
}

long double X87Log2E() {
  long double r;
  asm volatile("fldl2e\n\tfstpt %0" : "=m"(r) : : "memory", KESTRUNE_X87_STACK);
  return r;
}

}  // namespace kestrune
