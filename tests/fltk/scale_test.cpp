// The device scale: where it comes from, and how layer pixels, fonts and
// pixel art map to device pixels. No display needed.
#include <gtest/gtest.h>

#include "platform/fltk/device_scale.h"
#include "platform/fltk/scaled_paint.h"

#include <string>

using kestrune::fltk::DesktopScale;
using kestrune::fltk::DeviceScale;

namespace {

// One row of the scale sources: the raw texts of the program's own variable, the X resource
// database and GDK_SCALE, with nullptr meaning unset, and the scale expected in quarters, so 4 is
// 1.0 and 8 is 2.0.
struct SourceCase {
  const char* name;
  const char* kestrune;   // KESTRUNE_SCALE
  const char* resources;  // the RESOURCE_MANAGER text
  const char* gdk;        // GDK_SCALE
  int quarters;
};

class ScaleSources : public ::testing::TestWithParam<SourceCase> {};

// The own variable wins over the resource, and the resource wins over GDK_SCALE; a source that
// does not parse, or is zero, negative, empty or followed by junk, counts as unset and the next
// one is tried.
TEST_P(ScaleSources, PickTheFirstThatIsSet) {
  const SourceCase& c = GetParam();
  EXPECT_EQ(DesktopScale(c.kestrune, c.resources, c.gdk).Quarters(), c.quarters);
}

// An Xft.dpi value is read against 96: 144 gives 1.5, so 6 quarters, and 120 gives 1.25, so 5. A
// factor of 1.3 is 5.2 quarters and rounds to 5. Results are clamped to 4..16, so 72 dpi (3
// quarters) gives 4 and a factor of 10 gives 16.
INSTANTIATE_TEST_SUITE_P(Cases, ScaleSources,
                         ::testing::Values(SourceCase{"NothingSet", nullptr, nullptr, nullptr, 4},
                                           SourceCase{"OwnVariable", "2", nullptr, nullptr, 8},
                                           SourceCase{"OwnVariableBeforeTheResource", "1.5", "Xft.dpi: 192\n", "3", 6},
                                           SourceCase{"ResourceBeforeGdk", nullptr, "Xft.antialias: 1\nXft.dpi:\t144\n",
                                                      "3", 6},
                                           SourceCase{"GdkLast", nullptr, "Xft.antialias: 1\n", "3", 12},
                                           SourceCase{"ResourceByWildcard", nullptr, "*dpi: 192\n", nullptr, 8},
                                           SourceCase{"ResourceAtOneAndAQuarter", nullptr, "Xft.dpi: 120", nullptr, 5},
                                           SourceCase{"ResourceAtTheUsualDpi", nullptr, "Xft.dpi: 96", "2", 4},
                                           SourceCase{"NearestQuarter", "1.3", nullptr, nullptr, 5},
                                           SourceCase{"NotANumberIsNotSet", "big", "Xft.dpi: 192", nullptr, 8},
                                           SourceCase{"ZeroIsNotSet", "0", nullptr, "2", 8},
                                           SourceCase{"NegativeIsNotSet", "-2", nullptr, nullptr, 4},
                                           SourceCase{"TrailingJunkIsNotSet", "2x", nullptr, nullptr, 4},
                                           SourceCase{"EmptyIsNotSet", "", "Xft.dpi: junk", "", 4},
                                           SourceCase{"BlanksAround", " 2 ", nullptr, nullptr, 8},
                                           SourceCase{"BelowOneIsOne", nullptr, "Xft.dpi: 72", nullptr, 4},
                                           SourceCase{"AboveFourIsFour", "10", nullptr, nullptr, 16}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every supported quarter step is checked over a span that starts below zero, so rounding of
// negative layer coordinates is covered as well.
TEST(DeviceScale, LayerPixelsTileTheDeviceAndMapBack) {
  for (int quarters = DeviceScale::kMinQuarters; quarters <= DeviceScale::kMaxQuarters; ++quarters) {
    const DeviceScale scale = DeviceScale::Of(quarters / 4.0);
    ASSERT_EQ(scale.Quarters(), quarters);
    for (int x = -40; x < 500; ++x) {
      const int first = scale.ToDevice(x), next = scale.ToDevice(x + 1);
      // Each layer pixel is one to (scale rounded up) device pixels, and
      // every device pixel of it maps back to it.
      ASSERT_GE(next - first, quarters / 4) << quarters << " " << x;
      // (quarters + 3) / 4 is the scale rounded up. At 6 quarters it is 2 while quarters / 4 is 1,
      // so each layer pixel covers 1 or 2 device pixels.
      ASSERT_LE(next - first, (quarters + 3) / 4) << quarters << " " << x;
      for (int d = first; d < next; ++d) {
        ASSERT_EQ(scale.ToLayer(d), x) << quarters << " " << d;
      }
      // At a whole scale the mapping is exact: at 8 quarters, layer pixel 3 starts at device pixel
      // 6.
      if (scale.Whole()) {
        ASSERT_EQ(first, x * quarters / 4);
      }
    }
  }
}

TEST(DeviceScale, TheMainWindowsContent) {
  // 454 x 218 of client area below the 19-pixel menu bar.
  struct {
    double factor;
    int width, height, menu;
  } cases[] = {{1, 454, 237, 19}, {1.5, 681, 356, 29}, {2, 908, 474, 38}, {3, 1362, 711, 57}};
  for (const auto& c : cases) {
    const DeviceScale scale = DeviceScale::Of(c.factor);
    EXPECT_EQ(scale.ToDevice(454), c.width);
    EXPECT_EQ(scale.ToDevice(237), c.height);
    EXPECT_EQ(scale.ToDevice(19), c.menu);
    EXPECT_EQ(c.height - c.menu, static_cast<int>(218 * c.factor));
  }
}

// Height and average width scale together: at 1.5, 14 and 8 become 21 and 12. A negative character
// height keeps its sign, so -12 becomes -18. A width of 0 stays 0.
TEST(DeviceScale, FontsScaleTheirHeightAndWidth) {
  using kestrune::platform::FontDesc;
  const FontDesc panel{"Courier New", 14, 8, 500};
  const FontDesc display{"Courier New", -12, 0, 500};
  const FontDesc system{"System", 0, 0, 700};
  const DeviceScale two = DeviceScale::Of(2), half = DeviceScale::Of(1.5), one;
  EXPECT_EQ(two.ToDevice(panel), (FontDesc{"Courier New", 28, 16, 500}));
  EXPECT_EQ(half.ToDevice(panel), (FontDesc{"Courier New", 21, 12, 500}));
  EXPECT_EQ(half.ToDevice(display), (FontDesc{"Courier New", -18, 0, 500}));
  // Height 0 is the default cell of 16 pixels.
  EXPECT_EQ(two.ToDevice(system), (FontDesc{"System", 32, 0, 700}));
  // A default-constructed scale is 1 and leaves a font unchanged, including its zero height.
  EXPECT_EQ(one.ToDevice(system), system);
}

// A whole scale always uses its own factor. A fractional scale takes the next whole factor up when
// the art at that factor fits the box, and the whole part otherwise: at 2.5, 48 by 45 fits 16 * 3
// by 15 * 3, so it gets 3, but 47 by 45 does not, so it gets 2.
TEST(DeviceScale, PixelArtTakesAWholeFactor) {
  // A 16 x 15 key face and the inside of its button.
  struct {
    double factor;
    int boxW, boxH;
    int k;
  } cases[] = {
      {1, 19, 18, 1},    {2, 38, 36, 2},   {3, 57, 54, 3},
      {2, 10, 10, 2},    // a whole scale keeps its factor whatever the room
      {1.5, 28, 27, 1},  // 32 x 30 does not fit: the whole part
      {1.5, 32, 30, 2},  // it fits: the next factor up
      {1.25, 32, 29, 1}, {2.5, 47, 45, 2}, {2.5, 48, 45, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DeviceScale::Of(c.factor).ArtFactor(16, 15, c.boxW, c.boxH), c.k)
        << c.factor << " in " << c.boxW << "x" << c.boxH;
  }
}

// Each source pixel becomes a k by k block. For output pixel (x, y) the source index is y / 3 * 2
// + x / 3, where 2 is the art's row width.
TEST(DeviceScale, EnlargedArtIsBlocksOfEachPixel) {
  kestrune::platform::Image art{2, 2, {0x000001, 0x000002, 0x000003, 0x000004}, {}};
  const kestrune::platform::Image big = kestrune::fltk::Enlarged(art, 3);
  ASSERT_EQ(big.width, 6);
  ASSERT_EQ(big.height, 6);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      EXPECT_EQ(big.pixels[static_cast<std::size_t>(y * 6 + x)],
                art.pixels[static_cast<std::size_t>(y / 3 * 2 + x / 3)])
          << x << "," << y;
    }
  }
}

}  // namespace
