// Text functions of the layer: lstr*, CompareStringA, wsprintfA.
#include <cstdarg>
#include <cstring>

#include "platform/win.h"

namespace kestrune {

namespace {

// Folds only the ASCII letters A-Z; every other byte, including those above 127, passes unchanged,
// so the case-blind comparisons below ignore case only for ASCII.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

int lstrlenA(LPCSTR s) { return s ? static_cast<int>(std::strlen(s)) : 0; }

LPSTR lstrcpyA(LPSTR dst, LPCSTR src) {
  if (!dst) return nullptr;
  if (!src) src = "";
  // memmove with the source length plus one copies the terminator too, and still works if the two
  // ranges overlap.
  std::memmove(dst, src, std::strlen(src) + 1);
  return dst;
}

LPSTR lstrcpynA(LPSTR dst, LPCSTR src, int n) {
  if (!dst || n <= 0) return dst;
  if (!src) src = "";
  int i = 0;
  // With n = 4 and "hello" the loop stops at i = 3, so dst becomes "hel" and its terminator.
  for (; i < n - 1 && src[i] != '\0'; ++i) dst[i] = src[i];
  dst[i] = '\0';
  return dst;
}

LPSTR lstrcatA(LPSTR dst, LPCSTR src) {
  if (!dst) return nullptr;
  if (!src) return dst;
  std::memmove(dst + std::strlen(dst), src, std::strlen(src) + 1);
  return dst;
}

int lstrcmpiA(LPCSTR a, LPCSTR b) {
  if (!a) a = "";
  if (!b) b = "";
  for (;; ++a, ++b) {
    const unsigned char ca = static_cast<unsigned char>(Lower(*a));
    const unsigned char cb = static_cast<unsigned char>(Lower(*b));
    // Bytes compare as unsigned, so bytes above 127 sort after every ASCII character.
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

int CompareStringA(DWORD, DWORD flags, LPCSTR a, int lengthA, LPCSTR b, int lengthB) {
  if (!a) a = "";
  if (!b) b = "";
  const std::size_t na = lengthA < 0 ? std::strlen(a) : static_cast<std::size_t>(lengthA);
  const std::size_t nb = lengthB < 0 ? std::strlen(b) : static_cast<std::size_t>(lengthB);
  const bool fold = (flags & NORM_IGNORECASE) != 0;
  for (std::size_t i = 0; i < na && i < nb; ++i) {
    const unsigned char ca = static_cast<unsigned char>(fold ? Lower(a[i]) : a[i]);
    const unsigned char cb = static_cast<unsigned char>(fold ? Lower(b[i]) : b[i]);
    if (ca != cb) return ca < cb ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
  }
  if (na == nb) return CSTR_EQUAL;
  // When one text is a prefix of the other, the shorter sorts first: "ab" against "abc" gives
  // CSTR_LESS_THAN.
  return na < nb ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
}

int wsprintfA(LPSTR buffer, LPCSTR format, ...) {
  if (!buffer) return 0;
  constexpr std::size_t kLimit = 1024;  // characters with the terminator
  std::size_t n = 0;
  auto put = [&](char c) {
    // One slot is kept for the terminator, so characters past the 1023rd are dropped and n, the
    // return value, counts only those written.
    if (n + 1 < kLimit) buffer[n++] = c;
  };
  va_list args;
  va_start(args, format);
  for (const char* p = format ? format : ""; *p; ++p) {
    if (*p != '%') {
      put(*p);
      continue;
    }
    ++p;
    if (*p == '%') {
      put('%');
      continue;
    }
    bool zero = false;
    if (*p == '0') {
      zero = true;
      ++p;
    }
    int width = 0;
    while (*p >= '0' && *p <= '9') width = width * 10 + (*p++ - '0');
    // The "l" is skipped because every integer is read as 32 bits.
    if (*p == 'l') ++p;
    char digits[16];
    int count = 0;
    bool negative = false;
    switch (*p) {
      case 'c':
        digits[count++] = static_cast<char>(va_arg(args, int));
        break;
      case 's': {
        const char* s = va_arg(args, const char*);
        if (!s) s = "(null)";
        const int len = static_cast<int>(std::strlen(s));
        // Strings pad on the left with spaces only; a "0" flag is ignored here.
        for (int i = len; i < width; ++i) put(' ');
        for (int i = 0; i < len; ++i) put(s[i]);
        continue;
      }
      case 'd':
      case 'i':
      case 'u':
      case 'x':
      case 'X': {
        std::uint32_t v = va_arg(args, std::uint32_t);
        if ((*p == 'd' || *p == 'i') && static_cast<std::int32_t>(v) < 0) {
          negative = true;
          // The negation is done unsigned so INT_MIN works: 0x80000000 stays 0x80000000 and prints
          // as 2147483648 after the '-'.
          v = 0u - v;
        }
        const unsigned base = (*p == 'x' || *p == 'X') ? 16 : 10;
        const char* set = *p == 'x' ? "0123456789abcdef" : "0123456789ABCDEF";
        do {
          digits[count++] = set[v % base];
          v /= base;
        } while (v != 0);
        break;
      }
      case '\0':
        // Stepping back lets the loop's ++p land on the terminator and end the loop.
        --p;  // a lone '%' at the end
        continue;
      default:
        // An unknown conversion prints its own letter, so "%5q" gives "q" and its width is lost.
        put(*p);
        continue;
    }
    // For -42, "%05d" gives "-0042" (sign, then zeros) and "%5d" gives "  -42" (spaces, then
    // sign).
    const int total = count + (negative ? 1 : 0);
    if (!zero)
      for (int i = total; i < width; ++i) put(' ');
    if (negative) put('-');
    if (zero)
      for (int i = total; i < width; ++i) put('0');
    // Characters were collected last digit first (a %c is a single one).
    for (int i = count - 1; i >= 0; --i) put(digits[i]);
  }
  va_end(args);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

}  // namespace kestrune
