#include "resources/art/art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kestrune {
namespace {

// An XPM image read back from its data: pixel keys, their colours, the rows of pixels.
struct Xpm {
  int width = 0;
  int height = 0;
  int charsPerPixel = 0;
  std::map<std::string, std::string> colours;  // "k" -> "#000000" or "None"
  std::vector<std::string> rows;

  std::string Colour(int x, int y) const {
    return colours.at(rows[y].substr(static_cast<size_t>(x) * charsPerPixel, charsPerPixel));
  }
};

bool IsColourValue(const std::string& v) {
  if (v == "None" || v == "none") return true;
  return v.size() == 7 && v[0] == '#' &&
         std::all_of(v.begin() + 1, v.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// Reads XPM data; returns "" when it is well formed, else what is wrong with it.
std::string ParseXpm(const char* const* data, Xpm& xpm) {
  if (data == nullptr) return "no data";
  int colourCount = 0;
  std::istringstream header(data[0]);
  if (!(header >> xpm.width >> xpm.height >> colourCount >> xpm.charsPerPixel) || xpm.width <= 0 || xpm.height <= 0 ||
      colourCount <= 0 || xpm.charsPerPixel <= 0)
    return std::string("bad header: ") + data[0];
  for (int i = 1; i <= colourCount; ++i) {
    std::string line = data[i];
    if (line.size() <= static_cast<size_t>(xpm.charsPerPixel)) return "short colour line: " + line;
    std::string key = line.substr(0, xpm.charsPerPixel);
    std::istringstream rest(line.substr(xpm.charsPerPixel));
    std::string context, value, colour;
    while (rest >> context >> value)
      if (context == "c") colour = value;
    if (!IsColourValue(colour)) return "no colour value in: " + line;
    if (!xpm.colours.emplace(key, colour).second) return "pixel key used twice: " + key;
  }
  for (int y = 0; y < xpm.height; ++y) {
    std::string row = data[1 + colourCount + y];
    if (row.size() != static_cast<size_t>(xpm.width) * xpm.charsPerPixel)
      return "row " + std::to_string(y) + " has " + std::to_string(row.size()) + " characters";
    for (size_t x = 0; x < row.size(); x += xpm.charsPerPixel)
      if (!xpm.colours.count(row.substr(x, xpm.charsPerPixel)))
        return "row " + std::to_string(y) + " uses an undeclared pixel key";
    xpm.rows.push_back(row);
  }
  return "";
}

// Coarse colour names, so that the checks below follow the colour groups and not exact shades.
enum class Hue { White, Grey, Black, Red, Blue, DarkBlue, Green, Cyan, Other };

Hue HueOf(const std::string& value) {
  int r = std::stoi(value.substr(1, 2), nullptr, 16);
  int g = std::stoi(value.substr(3, 2), nullptr, 16);
  int b = std::stoi(value.substr(5, 2), nullptr, 16);
  int hi = std::max({r, g, b}), lo = std::min({r, g, b});
  if (hi - lo < 40) return hi > 230 ? Hue::White : hi < 40 ? Hue::Black : Hue::Grey;
  if (r > g + 80 && r > b + 80) return Hue::Red;
  if (b > r + 80 && b > g + 80) return b > 192 ? Hue::Blue : Hue::DarkBlue;
  if (g > r + 80 && g > b + 80) return Hue::Green;
  if (g > r + 80 && b > r + 80) return Hue::Cyan;
  return Hue::Other;
}

std::ostream& operator<<(std::ostream& os, Hue hue) {
  static const char* const kNames[] = {"white", "grey", "black", "red", "blue", "dark blue", "green", "cyan", "other"};
  return os << kNames[static_cast<int>(hue)];
}

int Brightness(const std::string& value) {
  return std::stoi(value.substr(1, 2), nullptr, 16) + std::stoi(value.substr(3, 2), nullptr, 16) +
         std::stoi(value.substr(5, 2), nullptr, 16);
}

struct Group {
  Hue background;
  std::set<Hue> inks;
};

// One letter per face, from the left: t trigonometric, l Log, p power, m memory, d decimal digit or
// point, o operator or one-number function, e equals, h HYP or pi, x hexadecimal digit.
const std::map<char, Group> kGroups = {
    {'t', {Hue::Grey, {Hue::Blue}}},
    {'l', {Hue::Grey, {Hue::Black}}},
    {'p', {Hue::Grey, {Hue::Black, Hue::Red}}},
    {'m', {Hue::Red, {Hue::DarkBlue}}},
    {'d', {Hue::White, {Hue::DarkBlue}}},
    {'o', {Hue::Grey, {Hue::Red}}},
    {'e', {Hue::Grey, {Hue::Blue, Hue::Red}}},
    {'h', {Hue::Grey, {Hue::Black}}},
    {'x', {Hue::Cyan, {Hue::Green}}},
};

struct Strip {
  int id;
  const char* groups;  // Sin Cot MC 7 8 9 + sqrt HYP for 301, and so on
};

void PrintTo(const Strip& strip, std::ostream* os) { *os << strip.id; }

const Strip kStrips[] = {
    {301, "ttmdddooh"}, {302, "tlmdddooo"}, {303, "tpmdddooo"}, {304, "tpmddeooh"}, {305, "tpmxxxxxx"},
};

constexpr int kFaceWidth = 16;
constexpr int kFaces = 9;

class KeyFaceStrip : public ::testing::TestWithParam<Strip> {
 protected:
  void SetUp() override {
    std::string error = ParseXpm(KeyFaceXpm(GetParam().id), xpm_);
    ASSERT_EQ(error, "");
    ASSERT_EQ(xpm_.width, kFaceWidth * kFaces);
    ASSERT_EQ(xpm_.height, 15);
  }
  Xpm xpm_;
};

TEST_P(KeyFaceStrip, HasAtMostSixteenColours) {
  EXPECT_LE(xpm_.colours.size(), 16u);
  for (const auto& [key, value] : xpm_.colours) EXPECT_NE(value, "None") << "transparent key " << key;
}

// Each face is framed by a bevel: light along its top and left edge, dark along its bottom and
// right edge, so that a face drawn one pixel off its slice is caught.
TEST_P(KeyFaceStrip, EachFaceHasABevelOnItsSlice) {
  for (int k = 0; k < kFaces; ++k) {
    SCOPED_TRACE("face " + std::to_string(k));
    int x0 = k * kFaceWidth, x1 = x0 + kFaceWidth - 1, y1 = xpm_.height - 1;
    std::set<std::string> light, dark;
    for (int x = x0 + 1; x < x1; ++x) {
      light.insert(xpm_.Colour(x, 0));
      dark.insert(xpm_.Colour(x, y1));
    }
    for (int y = 1; y < y1; ++y) {
      light.insert(xpm_.Colour(x0, y));
      dark.insert(xpm_.Colour(x1, y));
    }
    ASSERT_EQ(light.size(), 1u);
    ASSERT_EQ(dark.size(), 1u);
    EXPECT_GT(Brightness(*light.begin()), Brightness(*dark.begin()));
  }
}

// Inside the bevel each face shows a label: its background is the group's face colour, and
// every ink of the group appears, and nothing else.
TEST_P(KeyFaceStrip, EachFaceShowsALabelInItsColourGroup) {
  for (int k = 0; k < kFaces; ++k) {
    char code = GetParam().groups[k];
    SCOPED_TRACE(std::string("face ") + std::to_string(k) + " group " + code);
    const Group& group = kGroups.at(code);
    std::set<std::string> inSlice;
    std::map<Hue, int> count;
    for (int y = 0; y < xpm_.height; ++y)
      for (int x = k * kFaceWidth; x < (k + 1) * kFaceWidth; ++x) {
        inSlice.insert(xpm_.Colour(x, y));
        if (y > 0 && y < xpm_.height - 1 && x > k * kFaceWidth && x < (k + 1) * kFaceWidth - 1)
          ++count[HueOf(xpm_.Colour(x, y))];
      }
    EXPECT_GE(inSlice.size(), 2u);
    auto most =
        std::max_element(count.begin(), count.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_EQ(most->first, group.background) << "background";
    for (Hue ink : group.inks) EXPECT_GT(count[ink], 0) << "missing ink " << ink;
    for (const auto& [hue, n] : count)
      EXPECT_TRUE(hue == group.background || group.inks.count(hue))
          << n << " pixels of " << hue << " outside the group";
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, KeyFaceStrip, ::testing::ValuesIn(kStrips),
                         [](const auto& info) { return "Keys" + std::to_string(info.param.id); });

TEST(KeyFaceXpm, OnlyTheFiveRowIdsHaveFaces) {
  std::set<const char* const*> seen;
  for (int id = 301; id <= 305; ++id) {
    ASSERT_NE(KeyFaceXpm(id), nullptr) << id;
    seen.insert(KeyFaceXpm(id));
  }
  EXPECT_EQ(seen.size(), 5u);
  for (int id : {0, -301, 101, 300, 306, 3010}) EXPECT_EQ(KeyFaceXpm(id), nullptr) << id;
}

TEST(IconXpm, IsA32By32ImageOfAtMost16Colours) {
  Xpm xpm;
  ASSERT_EQ(ParseXpm(IconXpm(), xpm), "");
  EXPECT_EQ(xpm.width, 32);
  EXPECT_EQ(xpm.height, 32);
  EXPECT_LE(xpm.colours.size(), 16u);
  std::set<std::string> used;
  for (int y = 0; y < xpm.height; ++y)
    for (int x = 0; x < xpm.width; ++x) used.insert(xpm.Colour(x, y));
  EXPECT_GE(used.size(), 4u);  // a body, a display, keys and an outline at the least
}

}  // namespace
}  // namespace kestrune
