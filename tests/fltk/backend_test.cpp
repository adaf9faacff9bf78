// The FLTK backend's pieces that speak X directly: font matching through
// fontconfig and Xft, and the CLIPBOARD selection. They need a display
// (the test command runs under Xvfb) and skip without one.
// GoogleTest before the X headers, whose macros (None ...) it would trip on.
#include <gtest/gtest.h>

#include "platform/fltk/device_scale.h"
#include "platform/fltk/xft_text.h"
#include "platform/fltk/x_clipboard.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>
#include <thread>

using namespace kestrune;
using kestrune::fltk::XClipboard;
using kestrune::fltk::XftText;

namespace {

// One connection for the whole program, as the backend keeps one: Xft and
// XRender keep per-connection state that outlives a closed connection.
Display* SharedDisplay() {
  static Display* display = XOpenDisplay(nullptr);
  return display;
}

class XDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    display_ = SharedDisplay();
    if (!display_) GTEST_SKIP() << "no X display";
  }
  Display* display_ = nullptr;
};

using Fonts = XDisplay;

TEST_F(Fonts, CourierNewIsAMetricCompatibleMonospaceFace) {
  XftText text(display_, DefaultScreen(display_), DefaultVisual(display_, DefaultScreen(display_)),
               DefaultColormap(display_, DefaultScreen(display_)));
  platform::FontDesc control{"Courier New", -12, 0, 500};
  EXPECT_EQ(text.FamilyOf(control), "Liberation Mono");
  // Monospace: every character advances alike.
  EXPECT_EQ(text.Width(control, "iiiiiiiiii"), text.Width(control, "WWWWWWWWWW"));
  EXPECT_EQ(text.Width(control, "0123456789"), 10 * text.Metrics(control).averageWidth);
}

TEST_F(Fonts, HeightWidthAndWeightAreHonoured) {
  XftText text(display_, DefaultScreen(display_), DefaultVisual(display_, DefaultScreen(display_)),
               DefaultColormap(display_, DefaultScreen(display_)));
  // A cell height of 14 with an average width of 8: the base panel's font.
  platform::FontDesc panel{"Courier New", 14, 8, 500};
  platform::FontMetrics metrics = text.Metrics(panel);
  EXPECT_EQ(metrics.height, 14);
  EXPECT_EQ(metrics.ascent + metrics.descent, 14);
  EXPECT_EQ(metrics.averageWidth, 8);
  EXPECT_EQ(text.Width(panel, "1111 1111 1111 1111."), 160);

  // A character height of 12 gives a taller cell than a cell height of 12.
  platform::FontDesc em{"Courier New", -12, 0, 400};
  platform::FontDesc cell{"Courier New", 12, 0, 400};
  EXPECT_GT(text.Metrics(em).height, text.Metrics(cell).height);
  EXPECT_EQ(text.Metrics(cell).height, 12);

  // Bold is a face of its own.
  platform::FontDesc bold{"Courier New", -12, 0, 700};
  FcChar8* style = nullptr;
  ASSERT_EQ(FcPatternGetString(text.Font(bold)->pattern, FC_STYLE, 0, &style), FcResultMatch);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(style)), "Bold");
  ASSERT_EQ(FcPatternGetString(text.Font(em)->pattern, FC_STYLE, 0, &style), FcResultMatch);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(style)), "Regular");
}

TEST_F(Fonts, SystemAndDialogFacesAreSans) {
  XftText text(display_, DefaultScreen(display_), DefaultVisual(display_, DefaultScreen(display_)),
               DefaultColormap(display_, DefaultScreen(display_)));
  EXPECT_EQ(text.FamilyOf(platform::FontDesc{}), "Liberation Sans");
  EXPECT_EQ(text.Metrics(platform::FontDesc{}).height, 16);
  EXPECT_EQ(text.FamilyOf(platform::FontDesc{"MS Sans Serif", -11, 0, 400}), "Liberation Sans");
  EXPECT_GT(text.Width(platform::FontDesc{}, "WWW"), text.Width(platform::FontDesc{}, "iii"));
}

TEST_F(Fonts, CharacterAdvancesAddUpToTheTextsWidth) {
  XftText text(display_, DefaultScreen(display_), DefaultVisual(display_, DefaultScreen(display_)),
               DefaultColormap(display_, DefaultScreen(display_)));
  for (const platform::FontDesc& font : {platform::FontDesc{"MS Sans Serif", 13, 0, 400},
                                         platform::FontDesc{"Courier New", 14, 8, 500}, platform::FontDesc{}}) {
    for (std::string_view sample : {"This calculator program was written", "1111 0000.", "W", ""}) {
      const std::vector<int> advances = text.Advances(font, sample);
      ASSERT_EQ(advances.size(), sample.size());
      int sum = 0;
      for (int advance : advances) sum += advance;
      EXPECT_EQ(sum, text.Width(font, sample)) << font.face << ": " << sample;
    }
  }
}

// The fonts a paint at 2 and at 1.5 asks for: the cell and the character
// width the layer's font has, scaled.
TEST_F(Fonts, ScaledFontsReachTheScaledSize) {
  XftText text(display_, DefaultScreen(display_), DefaultVisual(display_, DefaultScreen(display_)),
               DefaultColormap(display_, DefaultScreen(display_)));
  const platform::FontDesc panel{"Courier New", 14, 8, 500};
  for (double factor : {1.5, 2.0, 3.0}) {
    const fltk::DeviceScale scale = fltk::DeviceScale::Of(factor);
    const platform::FontMetrics metrics = text.Metrics(scale.ToDevice(panel));
    EXPECT_EQ(metrics.height, scale.ToDevice(14)) << factor;
    EXPECT_EQ(metrics.averageWidth, scale.ToDevice(8)) << factor;
  }
}

// A face is matched once and opened at each size from that match; each font
// must be the one Xft's own open gives for the same request at its size.
TEST_F(Fonts, EachSizeIsTheFontXftOpensForIt) {
  XftText text(display_, DefaultScreen(display_), DefaultVisual(display_, DefaultScreen(display_)),
               DefaultColormap(display_, DefaultScreen(display_)));
  const platform::FontDesc fonts[] = {
      {"Courier New", 14, 8, 500}, {"Courier New", -12, 0, 500}, {"Courier New", 28, 16, 500},
      {"System", 16, 7, 700},      {"System", 32, 14, 700},      {"MS Sans Serif", 13, 0, 400, true},
  };
  for (const platform::FontDesc& font : fonts) {
    XftFont* opened = text.Font(font);
    ASSERT_NE(opened, nullptr) << font.face << " " << font.height;
    FcChar8* family = nullptr;
    double pixels = 0;
    FcMatrix* matrix = nullptr;
    ASSERT_EQ(FcPatternGetString(opened->pattern, FC_FAMILY, 0, &family), FcResultMatch);
    ASSERT_EQ(FcPatternGetDouble(opened->pattern, FC_PIXEL_SIZE, 0, &pixels), FcResultMatch);
    ASSERT_EQ(FcPatternGetMatrix(opened->pattern, FC_MATRIX, 0, &matrix), FcResultMatch);
    XftMatrix width;
    XftMatrixInit(&width);
    width.xx = matrix->xx;
    const int asked = font.weight > 0 ? font.weight : 400;
    XftFont* reference = XftFontOpen(
        display_, DefaultScreen(display_), XFT_FAMILY, XftTypeString, reinterpret_cast<const char*>(family),
        XFT_PIXEL_SIZE, XftTypeDouble, pixels, XFT_WEIGHT, XftTypeInteger, FcWeightFromOpenType(asked), XFT_SLANT,
        XftTypeInteger, font.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN, XFT_MATRIX, XftTypeMatrix, &width, nullptr);
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(opened->ascent, reference->ascent) << font.face << " " << font.height;
    EXPECT_EQ(opened->descent, reference->descent) << font.face << " " << font.height;
    EXPECT_EQ(opened->max_advance_width, reference->max_advance_width) << font.face << " " << font.height;
    for (const char* object : {FC_FILE, FC_STYLE}) {
      FcChar8* ours = nullptr;
      FcChar8* theirs = nullptr;
      FcPatternGetString(opened->pattern, object, 0, &ours);
      FcPatternGetString(reference->pattern, object, 0, &theirs);
      ASSERT_TRUE(ours && theirs) << object;
      EXPECT_STREQ(reinterpret_cast<const char*>(ours), reinterpret_cast<const char*>(theirs)) << object;
    }
    for (const char* object : {FC_ANTIALIAS, FC_HINTING}) {
      FcBool ours = FcFalse, theirs = FcTrue;
      FcPatternGetBool(opened->pattern, object, 0, &ours);
      FcPatternGetBool(reference->pattern, object, 0, &theirs);
      EXPECT_EQ(ours, theirs) << object;
    }
    XftFontClose(display_, reference);
  }
}

struct TextCase {
  const char* Name;
  std::string Latin1;
  std::string Utf8;
};

class TextConversion : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextConversion, BothWays) {
  EXPECT_EQ(fltk::Latin1ToUtf8(GetParam().Latin1), GetParam().Utf8);
  EXPECT_EQ(fltk::Utf8ToLatin1(GetParam().Utf8), GetParam().Latin1);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextConversion,
                         ::testing::Values(TextCase{"Ascii", "-12.5E", "-12.5E"}, TextCase{"Empty", "", ""},
                                           TextCase{"Latin1", "\xB5\xE9\xFF", "\xC2\xB5\xC3\xA9\xC3\xBF"}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(TextConversionLimits, BeyondLatin1AndMalformedBecomeQuestionMarks) {
  EXPECT_EQ(fltk::Utf8ToLatin1("a\xE2\x82\xAC"
                               "b"),
            "a?b");                                        // the euro sign
  EXPECT_EQ(fltk::Utf8ToLatin1("\xF0\x9F\x98\x80"), "?");  // beyond the first plane
  EXPECT_EQ(fltk::Utf8ToLatin1("x\xC3"), "x?");            // cut short
  EXPECT_EQ(fltk::Utf8ToLatin1("\x80y"), "?y");            // a stray continuation
}

// Serves the selection requests of `clipboard` on its own connection while a
// test reads the selection elsewhere.
class SelectionServer {
 public:
  explicit SelectionServer(const char* selection = "CLIPBOARD")
      : connection_{XOpenDisplay(nullptr)}, display_(connection_.display), clipboard_(display_, selection) {}
  ~SelectionServer() { Stop(); }
  XClipboard& clipboard() { return clipboard_; }
  void Start() {
    thread_ = std::thread([this] {
      while (!stop_) {
        while (XPending(display_)) {
          XEvent event;
          XNextEvent(display_, &event);
          clipboard_.Handle(event);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
  }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }

 private:
  // Closed after the selection's window is gone (members go in reverse).
  struct Connection {
    Display* display;
    ~Connection() { XCloseDisplay(display); }
  } connection_;
  Display* display_;
  XClipboard clipboard_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

std::string Output(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "<popen failed>";
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  pclose(pipe);
  return output;
}

using Clipboard = XDisplay;

TEST_F(Clipboard, CopiedTextIsReadByAnotherClientAndByAnotherProgram) {
  SelectionServer server;
  server.clipboard().SetText("12.5 \xB5");  // a Latin-1 character travels as UTF-8
  server.Start();

  XClipboard reader(display_);
  EXPECT_EQ(reader.Text(), "12.5 \xB5");
  if (std::system("command -v xclip >/dev/null 2>&1") == 0) {
    EXPECT_EQ(Output("timeout 5 xclip -o -selection clipboard"), "12.5 \xC2\xB5");
    EXPECT_EQ(Output("timeout 5 xclip -o -selection clipboard -t STRING"), "12.5 \xB5");
    std::string targets = Output("timeout 5 xclip -o -selection clipboard -t TARGETS");
    EXPECT_NE(targets.find("UTF8_STRING"), std::string::npos) << targets;
  }
}

TEST_F(Clipboard, PrimarySelectionIsASelectionOfItsOwn) {
  SelectionServer server("PRIMARY");
  server.clipboard().SetText("0.5");
  server.Start();
  XClipboard clipboard(display_);
  clipboard.SetText("clip");
  XClipboard primary(display_, "PRIMARY");
  EXPECT_EQ(primary.Text(), "0.5");
  EXPECT_EQ(clipboard.Text(), "clip");
  if (std::system("command -v xclip >/dev/null 2>&1") == 0) {
    EXPECT_EQ(Output("timeout 5 xclip -o -selection primary"), "0.5");
  }
}

TEST_F(Clipboard, TextOfAnotherProgramIsReadAndOwnTextStaysOwn) {
  if (std::system("command -v xclip >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xclip";
  XClipboard clipboard(display_);
  // Silenced: xclip serves the selection from a process that outlives the
  // command, and with this program's output open it would hold up whoever
  // waits for that output to close.
  ASSERT_EQ(std::system("printf '%s' -0.25 | timeout 5 xclip -i -selection clipboard >/dev/null 2>&1"), 0);
  // xclip claims the selection from a process of its own, a moment later.
  std::string text;
  for (int i = 0; i < 100 && text != "-0.25"; ++i) {
    text = clipboard.Text();
    if (text != "-0.25") std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(text, "-0.25");
  // Owning it again: read from memory, no round trip through the server.
  clipboard.SetText("own");
  EXPECT_EQ(clipboard.Text(), "own");
}

}  // namespace
