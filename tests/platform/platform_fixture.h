// A fresh headless layer per test, a top-level window of a logging class,
// and a log of the messages that reached chosen procedures.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/probe.h"
#include "platform/win.h"

namespace kestrune::platformtest {

inline std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// WM_COMMAND messages that reached the test window: wParam and lParam.
struct Command {
  WPARAM wParam;
  LPARAM lParam;
};
inline std::vector<Command>& Commands() {
  static std::vector<Command> commands;
  return commands;
}

inline LRESULT TestWindowProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_COMMAND) Commands().push_back({w, l});
  if (m == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcA(h, m, w, l);
}

class LayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Start();
    Log().clear();
    Commands().clear();
    WNDCLASSA wc;
    wc.lpfnWndProc = TestWindowProc;
    wc.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
    wc.lpszClassName = "PlatformTest";
    ASSERT_NE(RegisterClassA(&wc), 0);
    main_ = CreateWindowExA(0, "PlatformTest", "Test", WS_CAPTION | WS_SYSMENU, 100, 100, 460, 262, nullptr, nullptr,
                            nullptr, nullptr);
    ASSERT_TRUE(main_);
    ShowWindow(main_, SW_SHOWNORMAL);
  }

  HWND Child(const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id, DWORD exStyle = 0,
             HWND parent = {}) {
    return CreateWindowExA(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent ? parent : main_,
                           HMENU(id), nullptr, nullptr);
  }

  static std::string Text(HWND h) {
    char buffer[256];
    GetWindowTextA(h, buffer, sizeof buffer);
    return buffer;
  }

  HWND main_;
};

}  // namespace kestrune::platformtest
