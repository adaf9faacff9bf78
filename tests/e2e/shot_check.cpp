// shot-check: reads a screenshot of the calculator's main window (the X
// window's content as a binary PPM: the menu bar, then the client area) and
// checks where the controls are drawn.
//
//   shot-check layout SHOT.ppm [SCALE]   every control's edges at its place and
//                                        size; exit 0 when all are where they belong
//   shot-check states SHOT.ppm [SCALE]   one line per check box and radio button:
//                                        "NAME 1" when checked, "NAME 0" when not
//   shot-check faces REF.ppm SHOT.ppm SCALE
//       the key faces of SHOT are those of REF (a shot at scale 1), each
//       pixel a k x k block: k is SCALE when it is whole, and then the whole
//       keypad is REF's enlarged; else k is SCALE's whole part and each face is
//       centred on its place
//   shot-check text REF.ppm SHOT.ppm SCALE X Y W H
//       the dark text in the client box X Y W H is SCALE times as tall and as
//       wide in SHOT as in REF (within a pixel of the scale's), and at a whole
//       SCALE above 1 drawn finer than the window's pixels (not enlarged)
//
// Places are the window's own pixels. At a SCALE other than 1 (1.5, 2, 3 ...)
// each of them is a block of screen pixels, edge v at round(v * SCALE), and
// every screen pixel of the block must show what the place expects.
//
// What is drawn shows where a control is: a push button's raised edge (white
// top and left, black bottom and right), an edit's sunken edge (grey top and
// left, white bottom and right) with its black border inside, a group box's
// etched frame, the sunken box of a check box and the ring of a radio button
// (both cut off at the bottom of their 12-pixel-high rectangles). A check
// box's or radio button's width draws nothing; the test script finds it by
// clicking. The keypad hosts draw nothing either: their toolbars' buttons,
// 23 x 22 pixels, one pixel below the host's top and 31 apart, show where
// they are.
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kClientWidth = 454;
constexpr int kClientHeight = 218;
constexpr int kMenuBarHeight = 19;

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
constexpr Rgb kFace{192, 192, 192};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kShadow{128, 128, 128};

struct Shot {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  int quarters = 4;  // the scale in quarters: 4 is 1, 6 is 1.5, 8 is 2
  // Edge v of the window's pixels on the screen: round(v * scale).
  int Device(int v) const {
    const int n = v * quarters + 2;
    return n >= 0 ? n / 4 : -((-n + 3) / 4);
  }
  Rgb Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1};
    const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
  }
  // Pixel (x, y) of the client area (below the menu bar): the first screen
  // pixel of its block.
  Rgb At(int x, int y) const { return Pixel(Device(x), Device(y + kMenuBarHeight)); }
  // The screen pixel of the block of (x, y) that is not `want`, if any;
  // else the block's first pixel.
  Rgb BlockAt(int x, int y, Rgb want) const {
    for (int dy = Device(y + kMenuBarHeight); dy < Device(y + kMenuBarHeight + 1); ++dy)
      for (int dx = Device(x); dx < Device(x + 1); ++dx)
        if (!(Pixel(dx, dy) == want)) return Pixel(dx, dy);
    return At(x, y);
  }
};

bool ReadPpm(const char* path, Shot& shot) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxValue = 0;
  in >> magic >> shot.width >> shot.height >> maxValue;
  if (!in || magic != "P6" || maxValue != 255 || shot.width <= 0 || shot.height <= 0) return false;
  in.get();
  shot.rgb.resize(static_cast<std::size_t>(shot.width) * shot.height * 3);
  in.read(reinterpret_cast<char*>(shot.rgb.data()), static_cast<std::streamsize>(shot.rgb.size()));
  return static_cast<std::size_t>(in.gcount()) == shot.rgb.size();
}

std::string Show(Rgb c) {
  char text[16];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
  return text;
}

// Collects the differences of one control.
struct Checker {
  explicit Checker(const Shot& s) : shot(s) {}
  const Shot& shot;
  std::vector<std::string> faults;
  void Expect(int x, int y, Rgb want, const char* what) {
    const Rgb got = shot.BlockAt(x, y, want);
    if (!(got == want)) {
      faults.push_back(std::string(what) + " at " + std::to_string(x) + "," + std::to_string(y) + " is " + Show(got) +
                       ", not " + Show(want));
    }
  }
  // Some screen pixel of the block of (x, y) is `want`: for what is drawn
  // finer than the window's pixels (a ring at a scale above 1).
  void ExpectSome(int x, int y, Rgb want, const char* what) {
    for (int dy = shot.Device(y + kMenuBarHeight); dy < shot.Device(y + kMenuBarHeight + 1); ++dy)
      for (int dx = shot.Device(x); dx < shot.Device(x + 1); ++dx)
        if (shot.Pixel(dx, dy) == want) return;
    faults.push_back(std::string(what) + " at " + std::to_string(x) + "," + std::to_string(y) + " has no " +
                     Show(want));
  }
  void ExpectNot(int x, int y, Rgb unwanted, const char* what) {
    const Rgb got = shot.At(x, y);
    if (got == unwanted) {
      faults.push_back(std::string(what) + " at " + std::to_string(x) + "," + std::to_string(y) + " is " + Show(got));
    }
  }
};

struct Place {
  const char* name;
  int x, y, w, h;
};

// A push button, neither pressed nor focused: white top and left edge, black
// bottom and right edge, the window's face around it.
void PushButton(Checker& c, const Place& p) {
  const int r = p.x + p.w - 1, b = p.y + p.h - 1, mx = p.x + p.w / 2, my = p.y + p.h / 2;
  c.Expect(p.x, p.y, kWhite, "top-left corner");
  c.Expect(p.x, b - 1, kWhite, "left edge");
  c.Expect(r - 1, p.y, kWhite, "top edge");
  c.Expect(r, p.y, kBlack, "top-right corner");
  c.Expect(p.x, b, kBlack, "bottom-left corner");
  c.Expect(r, b, kBlack, "bottom-right corner");
  c.Expect(p.x + 1, b - 1, kShadow, "inner bottom edge");
  c.Expect(p.x - 1, my, kFace, "left of the button");
  c.Expect(r + 1, my, kFace, "right of the button");
  c.Expect(mx, p.y - 1, kFace, "above the button");
  c.Expect(mx, b + 1, kFace, "below the button");
}

// An edit with a sunken client edge and a black border inside it.
void Edit(Checker& c, const Place& p, Rgb above) {
  const int r = p.x + p.w - 1, b = p.y + p.h - 1, mx = p.x + p.w / 2, my = p.y + p.h / 2;
  c.Expect(p.x, p.y, kShadow, "top-left corner");
  c.Expect(r - 1, p.y, kShadow, "top edge");
  c.Expect(p.x, b - 1, kShadow, "left edge");
  c.Expect(r, p.y, kWhite, "top-right corner");
  c.Expect(p.x, b, kWhite, "bottom-left corner");
  c.Expect(r, b, kWhite, "bottom-right corner");
  c.Expect(p.x + 1, p.y + 1, kBlack, "inner edge");
  c.Expect(mx, p.y + 2, kBlack, "border, top");
  c.Expect(mx, b - 2, kBlack, "border, bottom");
  c.Expect(p.x + 2, my, kBlack, "border, left");
  c.Expect(r - 2, my, kBlack, "border, right");
  c.Expect(p.x - 1, my, kFace, "left of the edit");
  c.Expect(r + 1, my, kFace, "right of the edit");
  if (p.y > 0) c.Expect(mx, p.y - 1, above, "above the edit");
  c.Expect(mx, b + 1, kFace, "below the edit");
}

// A group box without text: a grey line with a white one inside and to the
// right and below it, its top half a text line below the top of the box.
// Returns the row of the top line, less the box's top (-1 if not found).
int GroupBox(Checker& c, const Place& p) {
  const int r = p.x + p.w - 1, b = p.y + p.h - 1, mx = p.x + p.w / 2, my = p.y + p.h / 2;
  c.Expect(p.x, my, kShadow, "left line");
  c.Expect(p.x + 1, my, kWhite, "left line's light");
  c.Expect(r - 1, my, kShadow, "right line");
  c.Expect(r, my, kWhite, "right line's light");
  c.Expect(mx, b - 1, kShadow, "bottom line");
  c.Expect(mx, b, kWhite, "bottom line's light");
  c.Expect(p.x - 1, my, kFace, "left of the box");
  c.Expect(r + 1, my, kFace, "right of the box");
  c.Expect(mx, b + 1, kFace, "below the box");
  for (int y = p.y; y < my; ++y) {
    if (c.shot.At(p.x, y) == kShadow && c.shot.At(p.x + 1, y + 1) == kWhite) {
      c.Expect(p.x, y - 1, kFace, "above the top line");
      c.Expect(mx, y, kShadow, "top line");
      return y - p.y;
    }
  }
  c.faults.push_back("no top line");
  return -1;
}

// The 13-pixel sunken box of a check box, white inside, at the left of its
// rectangle and centred on it (rounded up); the rectangle cuts off what of the
// box lies below it.
void CheckBox(Checker& c, const Place& p) {
  const int top = p.y + (p.h - 13) / 2, bottom = top + 12;
  c.Expect(p.x, top, kShadow, "box, top-left corner");
  c.Expect(p.x + 11, top, kShadow, "box, top edge");
  c.Expect(p.x + 12, top, kWhite, "box, top-right corner");
  c.Expect(p.x + 1, top + 1, kBlack, "box, inner edge");
  c.Expect(p.x + 12, top + 10, kWhite, "box, right edge");
  if (bottom < p.y + p.h) {
    c.Expect(p.x + 6, bottom, kWhite, "box, bottom edge");
  } else {
    c.ExpectNot(p.x + 6, bottom, kWhite, "box's bottom edge, below the rectangle,");
  }
  c.Expect(p.x - 1, top + 6, kFace, "left of the box");
  c.Expect(p.x + 6, top - 1, kFace, "above the box");
}

// The 12-pixel ring of a radio button, at the left of its rectangle and
// centred on it like a check box's box. The ring is drawn at the screen's
// resolution: it passes through each of its four extreme pixels.
void RadioButton(Checker& c, const Place& p) {
  const int top = p.y + (p.h - 13) / 2;
  c.ExpectSome(p.x, top + 5, kShadow, "ring, left");
  c.ExpectSome(p.x + 5, top, kShadow, "ring, top");
  c.ExpectSome(p.x + 11, top + 5, kShadow, "ring, right");
  c.ExpectSome(p.x + 5, top + 11, kShadow, "ring, bottom");
  c.Expect(p.x + 2, top + 5, kWhite, "inside the ring");
  c.Expect(p.x - 1, top + 5, kFace, "left of the ring");
  c.Expect(p.x + 5, top - 1, kFace, "above the ring");
}

// A keypad host: its toolbar's nine buttons, raised, 23 x 22, at x + 31k and y + 1.
void KeypadHost(Checker& c, const Place& p) {
  for (int k = 0; k < 9; ++k) {
    Checker key(c.shot);
    PushButton(key, Place{"", p.x + 31 * k, p.y + 1, 23, 22});
    for (const std::string& f : key.faults) c.faults.push_back("key " + std::to_string(k + 1) + ": " + f);
  }
  c.Expect(p.x - 1, p.y + 12, kFace, "left of the first key");
}

const Place kChecks[] = {
    {"Floating Point", 4, 4, 130, 12},
    {"Arc", 182, 32, 40, 12},
    {"Deg", 182, 55, 39, 12},
    {"Rad", 222, 55, 39, 12},
};
const Place kRadios[] = {
    {"Dec", 275, 55, 40, 12},
    {"Hex", 318, 55, 40, 12},
    {"Oct", 361, 55, 40, 12},
    {"Bin", 404, 55, 40, 12},
};

int Layout(const Shot& shot) {
  int failed = 0;
  auto report = [&](const Checker& c, const Place& p) {
    std::printf("%s %s %d,%d %dx%d\n", c.faults.empty() ? "ok" : "FAILED", p.name, p.x, p.y, p.w, p.h);
    for (const std::string& f : c.faults) std::printf("    %s\n", f.c_str());
    if (!c.faults.empty()) ++failed;
  };
  {
    const bool ok =
        shot.width == shot.Device(kClientWidth) && shot.height == shot.Device(kClientHeight + kMenuBarHeight);
    std::printf("%s window content %dx%d: client area %dx%d below a %d-pixel menu bar\n", ok ? "ok" : "FAILED",
                shot.width, shot.height, shot.width, shot.height - shot.Device(kMenuBarHeight),
                shot.Device(kMenuBarHeight));
    if (!ok) ++failed;
  }
  for (const Place& p : kChecks) {
    Checker c(shot);
    CheckBox(c, p);
    report(c, p);
  }
  for (const Place& p : kRadios) {
    Checker c(shot);
    RadioButton(c, p);
    report(c, p);
  }
  // The display's top row is the client area's first: the menu bar's colour is above it.
  const Place edits[] = {
      {"display", 135, 0, 315, 22}, {"memory indicator", 239, 26, 25, 21}, {"operator indicator", 363, 26, 25, 21}};
  for (const Place& p : edits) {
    Checker c(shot);
    Edit(c, p, kFace);
    report(c, p);
  }
  const Place buttons[] = {{"Back Space", 271, 26, 80, 20}, {"CE", 399, 26, 20, 20}, {"C", 429, 26, 20, 20}};
  for (const Place& p : buttons) {
    Checker c(shot);
    PushButton(c, p);
    report(c, p);
  }
  const Place boxes[] = {
      {"angle frame", 178, 43, 85, 28}, {"base frame", 271, 43, 178, 28}, {"base panel", 4, 18, 161, 196}};
  int drop = -2;
  for (const Place& p : boxes) {
    Checker c(shot);
    const int d = GroupBox(c, p);
    if (drop == -2) drop = d;
    if (d != drop)
      c.faults.push_back("top line " + std::to_string(d) + " below the top, the first box's " + std::to_string(drop));
    report(c, p);
  }
  for (int row = 0; row < 5; ++row) {
    const std::string name = "keypad row " + std::to_string(row + 1);
    const Place p{name.c_str(), 178, 74 + 29 * row, 272, 24};
    Checker c(shot);
    KeypadHost(c, p);
    report(c, p);
  }
  return failed == 0 ? 0 : 1;
}

// The keypad's area and the place of each key face, 16 x 15 pixels centred
// in its 23 x 22 button.
constexpr int kKeypadLeft = 178, kKeypadTop = 74, kKeypadWidth = 31 * 8 + 23, kKeypadHeight = 29 * 4 + 23;
Place Face(int row, int key) { return Place{"", 178 + 31 * key + 3, 74 + 29 * row + 1 + 3, 16, 15}; }

int Faces(const Shot& ref, const Shot& shot) {
  const int k = shot.quarters / 4;
  int failed = 0;
  auto compare = [&](const char* what, int sx, int sy, int rx, int ry) {
    // Screen pixel (sx, sy) of SHOT against window pixel (rx, ry) of REF.
    const Rgb want = ref.Pixel(rx, ry), got = shot.Pixel(sx, sy);
    if (got == want) return;
    if (++failed <= 10) {
      std::printf("FAILED %s: %d,%d is %s, not %s as %d,%d of the unscaled shot\n", what, sx, sy, Show(got).c_str(),
                  Show(want).c_str(), rx, ry);
    }
  };
  if (shot.quarters % 4 == 0) {
    for (int y = kKeypadTop; y < kKeypadTop + kKeypadHeight; ++y)
      for (int x = kKeypadLeft; x < kKeypadLeft + kKeypadWidth; ++x)
        for (int dy = shot.Device(y + kMenuBarHeight); dy < shot.Device(y + 1 + kMenuBarHeight); ++dy)
          for (int dx = shot.Device(x); dx < shot.Device(x + 1); ++dx) compare("keypad", dx, dy, x, y + kMenuBarHeight);
  }
  for (int row = 0; row < 5; ++row) {
    for (int key = 0; key < 9; ++key) {
      const Place f = Face(row, key);
      const int left = shot.Device(f.x), right = shot.Device(f.x + f.w);
      const int top = shot.Device(f.y + kMenuBarHeight), bottom = shot.Device(f.y + f.h + kMenuBarHeight);
      const int x0 = left + (right - left - k * f.w) / 2, y0 = top + (bottom - top - k * f.h) / 2;
      for (int j = 0; j < k * f.h; ++j)
        for (int i = 0; i < k * f.w; ++i)
          compare("key face", x0 + i, y0 + j, f.x + i / k, f.y + kMenuBarHeight + j / k);
    }
  }
  std::printf("%s key faces at %d x their pixels\n", failed ? "FAILED" : "ok", k);
  return failed ? 1 : 0;
}

// The box around the dark pixels of screen box [x0, x1) x [y0, y1).
struct Ink {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  bool Empty() const { return right < 0; }
};
bool Dark(Rgb c) { return c.r + c.g + c.b < 3 * 96; }
Ink InkOf(const Shot& shot, int x0, int y0, int x1, int y1) {
  Ink ink;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (Dark(shot.Pixel(x, y))) {
        ink.left = std::min(ink.left, x);
        ink.top = std::min(ink.top, y);
        ink.right = std::max(ink.right, x + 1);
        ink.bottom = std::max(ink.bottom, y + 1);
      }
  return ink;
}

int Text(const Shot& ref, const Shot& shot, const Place& box) {
  const Ink small = InkOf(ref, box.x, box.y + kMenuBarHeight, box.x + box.w, box.y + box.h + kMenuBarHeight);
  const Ink big = InkOf(shot, shot.Device(box.x), shot.Device(box.y + kMenuBarHeight), shot.Device(box.x + box.w),
                        shot.Device(box.y + box.h + kMenuBarHeight));
  if (small.Empty() || big.Empty()) {
    std::printf("FAILED no text in the box\n");
    return 1;
  }
  const double scale = shot.quarters / 4.0;
  const double slack = (shot.quarters + 3) / 4 + 1;
  int failed = 0;
  auto size = [&](const char* what, int unscaled, int scaled) {
    const bool ok = std::abs(scaled - unscaled * scale) <= slack;
    std::printf("%s text %s %d, unscaled %d\n", ok ? "ok" : "FAILED", what, scaled, unscaled);
    if (!ok) ++failed;
  };
  size("height", small.bottom - small.top, big.bottom - big.top);
  size("width", small.right - small.left, big.right - big.left);
  if (shot.quarters % 4 == 0 && shot.quarters > 4) {
    // An enlarged text is made of k x k blocks of one colour; text drawn at
    // the scaled size is not.
    const int k = shot.quarters / 4;
    bool finer = false;
    for (int y = shot.Device(box.y + kMenuBarHeight); y + k <= big.bottom && !finer; y += k)
      for (int x = shot.Device(box.x); x + k <= big.right && !finer; x += k)
        for (int j = 0; j < k && !finer; ++j)
          for (int i = 0; i < k && !finer; ++i) finer = !(shot.Pixel(x + i, y + j) == shot.Pixel(x, y));
    std::printf("%s text drawn finer than %d x %d blocks\n", finer ? "ok" : "FAILED", k, k);
    if (!finer) ++failed;
  }
  return failed ? 1 : 0;
}

int States(const Shot& shot) {
  for (const Place& p : kChecks) {
    // The check mark's strokes cross the box's middle.
    const int top = p.y + (p.h - 13) / 2;
    bool mark = false;
    for (int y = top + 3; y < top + 11; ++y)
      for (int x = p.x + 3; x < p.x + 10; ++x) mark = mark || shot.At(x, y) == kBlack;
    std::printf("%s %d\n", p.name, mark ? 1 : 0);
  }
  for (const Place& p : kRadios) {
    const int top = p.y + (p.h - 13) / 2;
    std::printf("%s %d\n", p.name, shot.At(p.x + 6, top + 6) == kBlack ? 1 : 0);
  }
  return 0;
}

// A scale from 1 to 4 in quarters; 0 if the text is none.
int Quarters(const char* text) {
  char* end = nullptr;
  const double scale = std::strtod(text, &end);
  return *end == '\0' && scale >= 1 && scale <= 4 ? static_cast<int>(scale * 4 + 0.5) : 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: shot-check layout|states SHOT.ppm [SCALE]\n"
               "       shot-check faces REF.ppm SHOT.ppm SCALE\n"
               "       shot-check text REF.ppm SHOT.ppm SCALE X Y W H\n");
  return 2;
}

bool Read(const char* path, Shot& shot) {
  if (ReadPpm(path, shot)) return true;
  std::fprintf(stderr, "shot-check: %s is not a binary PPM\n", path);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string command = argv[1];
  if (command == "layout" || command == "states") {
    if (argc > 4) return Usage();
    Shot shot;
    if (argc == 4 && (shot.quarters = Quarters(argv[3])) == 0) return Usage();
    if (!Read(argv[2], shot)) return 2;
    return command == "layout" ? Layout(shot) : States(shot);
  }
  if ((command == "faces" && argc == 5) || (command == "text" && argc == 9)) {
    Shot ref, shot;
    if ((shot.quarters = Quarters(argv[4])) == 0) return Usage();
    if (!Read(argv[2], ref) || !Read(argv[3], shot)) return 2;
    if (command == "faces") return Faces(ref, shot);
    const Place box{"", std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7]), std::atoi(argv[8])};
    return Text(ref, shot, box);
  }
  return Usage();
}
