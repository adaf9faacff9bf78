// A calculator window on the headless layer, made by RunCalculator: its loop
// returns as soon as it has no input left, and the window stays for the test
// to click and type at. Each test starts from the initial state.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/core.h"
#include "core/state.h"
#include "engine/state.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/probe.h"
#include "resources/resources.h"
#include "window/window.h"

namespace kestrune {

class CalculatorWindow : public testing::Test {
 public:
  void SetUp() override {
    ResetState();
    headless::Start();
    module = RegisterCalculatorResources();
    RunCalculator(module, HINSTANCE{}, "", SW_SHOWNORMAL);
    ASSERT_TRUE(IsWindow(CoreWnd.MainWindow));
  }
  void TearDown() override { headless::Start(); }

  // Runs the loop's steps, accelerators included, until nothing is left.
  static void Pump() { headless::PumpUntilIdle(CoreWnd.MainWindow, Wnd.AcceleratorTable); }

  static void Click(HWND control) {
    RECT client{};
    GetClientRect(control, &client);
    headless::Click(control, client.right / 2, client.bottom / 2);
    Pump();
  }
  // Clicks the keypad key with that face ("7", "sqrt", "C" ...).
  static void Key(const std::string& face) {
    for (std::size_t row = 0; row < kKeypadRowCount; ++row) {
      for (std::size_t column = 0; column < kKeysPerRow; ++column) {
        if (face != kKeypadFaces[row][column]) continue;
        const platform::Rect r = platform::ToolbarButtonRect(Wnd.KeypadToolbars[row], static_cast<int>(2 * column));
        headless::Click(Wnd.KeypadToolbars[row], (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        Pump();
        return;
      }
    }
    ADD_FAILURE() << "no key " << face;
  }
  static void Keys(std::initializer_list<const char*> faces) {
    for (const char* face : faces) Key(face);
  }
  static void Menu(int barIndex, int itemIndex) {
    headless::ClickMenuItem(CoreWnd.MainWindow, barIndex, itemIndex);
    Pump();
  }
  static void Type(std::string_view keysym, unsigned modifiers = 0) {
    headless::Key(keysym, modifiers);
    Pump();
  }

  static std::string Text(HWND hwnd) { return platform::GetControlState(hwnd).text; }
  static std::string Display() { return Text(CoreWnd.DisplayEdit); }
  static bool Checked(HWND box) { return platform::GetControlState(box).check == BST_CHECKED; }
  static UINT MenuState(UINT command) { return GetMenuState(Wnd.MainMenu, command, MF_BYCOMMAND); }

  HINSTANCE module;
};

}  // namespace kestrune
