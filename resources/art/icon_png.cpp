// kestrune-icon-png OUT.png [SIZE]: writes the window's icon (icon101.xpm,
// compiled into the art library) as a PNG file, SIZE x SIZE RGBA (32 when not
// given) with the transparent pixels clear, for the desktop's icon theme. The
// pixel art is drawn at the largest whole factor that fits, each of its pixels
// a square block, centred on a clear ground: 64 is every pixel doubled, 48 the
// art at 32 with a clear margin of 8. The PNG holds its image data in stored
// (uncompressed) deflate blocks, so no compression library is needed.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "resources/art/art.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void Put32(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void Chunk(Bytes& png, const char* type, const Bytes& data) {
  Put32(png, static_cast<std::uint32_t>(data.size()));
  Bytes body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  Put32(png, Crc32(body.data(), body.size()));
}

// A zlib stream of stored deflate blocks (at most 65535 bytes each).
Bytes Stored(const Bytes& raw) {
  Bytes z{0x78, 0x01};
  std::size_t at = 0;
  do {
    const std::size_t n = std::min<std::size_t>(raw.size() - at, 65535);
    const bool last = at + n == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<std::uint8_t>(n & 0xFF));
    z.push_back(static_cast<std::uint8_t>(n >> 8));
    z.push_back(static_cast<std::uint8_t>(~n & 0xFF));
    z.push_back(static_cast<std::uint8_t>((~n >> 8) & 0xFF));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at), raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  } while (at < raw.size());
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  Put32(z, (b << 16) | a);
  return z;
}

}  // namespace

int main(int argc, char** argv) {
  const int size = argc == 3 ? std::atoi(argv[2]) : 32;
  if (argc < 2 || argc > 3 || size < 1 || size > 1024) {
    std::fprintf(stderr, "usage: kestrune-icon-png OUT.png [SIZE]\n");
    return 2;
  }
  const char* const* xpm = kestrune::IconXpm();
  int width = 0, height = 0, colours = 0, perPixel = 0;
  std::istringstream(xpm[0]) >> width >> height >> colours >> perPixel;
  if (width <= 0 || height <= 0 || colours <= 0 || perPixel != 1) {
    std::fprintf(stderr, "kestrune-icon-png: the icon's XPM header is not understood\n");
    return 1;
  }
  // Colour lines: "X c #RRGGBB" or "X c None"; RGBA, None fully transparent.
  std::map<char, std::array<std::uint8_t, 4>> palette;
  for (int i = 1; i <= colours; ++i) {
    const std::string line = xpm[i];
    const std::size_t hash = line.find('#');
    std::array<std::uint8_t, 4> rgba{0, 0, 0, 0};
    if (hash != std::string::npos) {
      const unsigned long v = std::strtoul(line.c_str() + hash + 1, nullptr, 16);
      rgba = {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v), 255};
    }
    palette[line[0]] = rgba;
  }
  const int factor = std::min(size / width, size / height);
  if (factor < 1) {
    std::fprintf(stderr, "kestrune-icon-png: %d is smaller than the %d x %d art\n", size, width, height);
    return 2;
  }
  const int left = (size - width * factor) / 2;
  const int top = (size - height * factor) / 2;
  Bytes raw;  // each row: filter type 0, then RGBA pixels
  for (int y = 0; y < size; ++y) {
    raw.push_back(0);
    for (int x = 0; x < size; ++x) {
      std::array<std::uint8_t, 4> rgba{0, 0, 0, 0};
      const int artX = x - left, artY = y - top;
      if (artX >= 0 && artY >= 0 && artX < width * factor && artY < height * factor) {
        const char pixel = xpm[1 + colours + artY / factor][artX / factor];
        const auto found = palette.find(pixel);
        if (found == palette.end()) {
          std::fprintf(stderr, "kestrune-icon-png: pixel %d,%d has no colour\n", artX / factor, artY / factor);
          return 1;
        }
        rgba = found->second;
      }
      raw.insert(raw.end(), rgba.begin(), rgba.end());
    }
  }
  Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  Put32(header, static_cast<std::uint32_t>(size));
  Put32(header, static_cast<std::uint32_t>(size));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter choice, no interlace
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", Stored(raw));
  Chunk(png, "IEND", {});
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (!out) {
    std::fprintf(stderr, "kestrune-icon-png: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
