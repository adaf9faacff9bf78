// shot-check: reads a screenshot of the calculator's main window (the X
// window's content as a binary PPM: the menu bar, then the client area) and
// checks where the controls are drawn.
//
//   shot-check layout SHOT.ppm   every control's edges at its place and size;
//                                exit 0 when all are where they belong
//   shot-check states SHOT.ppm   one line per check box and radio button:
//                                "NAME 1" when checked, "NAME 0" when not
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
  // Pixel (x, y) of the client area (below the menu bar).
  Rgb At(int x, int y) const {
    y += kMenuBarHeight;
    if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1};
    const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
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
    const Rgb got = shot.At(x, y);
    if (!(got == want)) {
      faults.push_back(std::string(what) + " at " + std::to_string(x) + "," + std::to_string(y) + " is " +
                       Show(got) + ", not " + Show(want));
    }
  }
  void ExpectNot(int x, int y, Rgb unwanted, const char* what) {
    const Rgb got = shot.At(x, y);
    if (got == unwanted) {
      faults.push_back(std::string(what) + " at " + std::to_string(x) + "," + std::to_string(y) + " is " +
                       Show(got));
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
// centred on it like a check box's box.
void RadioButton(Checker& c, const Place& p) {
  const int top = p.y + (p.h - 13) / 2;
  c.Expect(p.x, top + 5, kShadow, "ring, left");
  c.Expect(p.x + 5, top, kShadow, "ring, top");
  c.Expect(p.x + 11, top + 5, kShadow, "ring, right");
  c.Expect(p.x + 5, top + 11, kShadow, "ring, bottom");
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
    {"Floating Point", 4, 4, 130, 12}, {"Arc", 182, 32, 40, 12}, {"Deg", 182, 55, 39, 12},
    {"Rad", 222, 55, 39, 12},
};
const Place kRadios[] = {
    {"Dec", 275, 55, 40, 12}, {"Hex", 318, 55, 40, 12}, {"Oct", 361, 55, 40, 12}, {"Bin", 404, 55, 40, 12},
};

int Layout(const Shot& shot) {
  int failed = 0;
  auto report = [&](const Checker& c, const Place& p) {
    std::printf("%s %s %d,%d %dx%d\n", c.faults.empty() ? "ok" : "FAILED", p.name, p.x, p.y, p.w, p.h);
    for (const std::string& f : c.faults) std::printf("    %s\n", f.c_str());
    if (!c.faults.empty()) ++failed;
  };
  {
    const bool ok = shot.width == kClientWidth && shot.height == kClientHeight + kMenuBarHeight;
    std::printf("%s window content %dx%d: client area %dx%d below a %d-pixel menu bar\n", ok ? "ok" : "FAILED",
                shot.width, shot.height, shot.width, shot.height - kMenuBarHeight, kMenuBarHeight);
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
  const Place edits[] = {{"display", 135, 0, 315, 22}, {"memory indicator", 239, 26, 25, 21},
                         {"operator indicator", 363, 26, 25, 21}};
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
  const Place boxes[] = {{"angle frame", 178, 43, 85, 28}, {"base frame", 271, 43, 178, 28},
                         {"base panel", 4, 18, 161, 196}};
  int drop = -2;
  for (const Place& p : boxes) {
    Checker c(shot);
    const int d = GroupBox(c, p);
    if (drop == -2) drop = d;
    if (d != drop) c.faults.push_back("top line " + std::to_string(d) + " below the top, the first box's " +
                                      std::to_string(drop));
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "layout") != 0 && std::strcmp(argv[1], "states") != 0)) {
    std::fprintf(stderr, "usage: shot-check layout|states SHOT.ppm\n");
    return 2;
  }
  Shot shot;
  if (!ReadPpm(argv[2], shot)) {
    std::fprintf(stderr, "shot-check: %s is not a binary PPM\n", argv[2]);
    return 2;
  }
  return std::strcmp(argv[1], "layout") == 0 ? Layout(shot) : States(shot);
}
