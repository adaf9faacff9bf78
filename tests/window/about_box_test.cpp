// The About box with the fonts the FLTK backend draws (on the display the
// test command runs under; skipped without one): every word of every text is
// drawn, each line inside its control, and nothing painted after it covers it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/fltk/fltk_backend.h"
#include "platform/probe.h"
#include "platform/win.h"
#include "resources/resources.h"

namespace kestrune {
namespace {

using platform::DrawOp;
using platform::Rect;

struct Control {
  std::string text;
  Rect client;  // in the dialog's content
};

// What the About box shows, taken as it opens; the box is closed at once.
std::vector<DrawOp> g_drawn;
std::vector<Control> g_controls;

INT_PTR CaptureProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return FALSE;
  for (HWND h : platform::AllWindows()) {
    if (h == dialog || platform::TopLevelOf(h) != dialog) continue;
    RECT client;
    GetClientRect(h, &client);
    const platform::Point origin = platform::ClientToContent(h, platform::Point{0, 0});
    g_controls.push_back(Control{platform::GetControlState(h).text,
                                 Rect{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom}});
  }
  g_drawn = platform::ComposeTop(platform::TopIdOf(dialog));
  EndDialog(dialog, IDOK);
  return TRUE;
}

Rect Intersect(const Rect& a, const Rect& b) {
  return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}
bool Inside(const Rect& inner, const Rect& outer) { return Intersect(inner, outer) == inner; }
bool Overlap(const Rect& a, const Rect& b) {
  const Rect i = Intersect(a, b);
  return i.Width() > 0 && i.Height() > 0;
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

TEST(AboutBox, EveryLineOfEveryTextIsShown) {
  if (!fltk::InstallFltkBackend()) GTEST_SKIP() << "no X display";
  DialogBoxIndirectParamA(HINSTANCE{}, AboutDialogTemplate(), HWND{}, &CaptureProc, 0);
  ASSERT_FALSE(g_drawn.empty());
  int texts = 0;
  for (const Control& control : g_controls) {
    if (Words(control.text).empty()) continue;
    ++texts;
    std::string shown;
    for (std::size_t i = 0; i < g_drawn.size(); ++i) {
      const DrawOp& op = g_drawn[i];
      if (op.kind != DrawOp::Kind::Text || !Inside(op.clip, control.client)) continue;
      shown += op.text + " ";
      EXPECT_TRUE(Inside(op.rect, op.clip)) << "'" << op.text << "' is cut by its control";
      for (std::size_t j = i + 1; j < g_drawn.size(); ++j) {
        const DrawOp& later = g_drawn[j];
        if (later.kind != DrawOp::Kind::Fill || later.clip == op.clip) continue;
        EXPECT_FALSE(Overlap(Intersect(later.rect, later.clip), Intersect(op.rect, op.clip)))
            << "'" << op.text << "' is painted over";
      }
    }
    EXPECT_EQ(Words(shown), Words(control.text)) << control.text;
  }
  EXPECT_EQ(texts, 4);  // the three texts and OK
}

}  // namespace
}  // namespace kestrune
