// The headless backend: the layer with no display.
//
// Nothing is painted; the clipboard is a string in memory; beeps are counted;
// each message box and dialog is recorded (title, text) and answered with its
// default button (as Enter would) unless a test turns that off. Input is
// injected by the functions below -- the same events the FLTK backend reports
// for a real mouse and keyboard -- and reaches the program when it next takes
// input (GetMessageA, PeekMessageA, a modal loop).
//
//   headless::Start();
//   ... create windows ...
//   headless::Click(button, 5, 5);
//   headless::Key("KP_Add");
//   headless::Key("a", platform::kShift);
//   headless::PumpUntilIdle(mainWindow, accelerators);
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/win.h"

namespace kestrune::headless {

// Resets the layer (platform::ResetLayer) and installs a fresh headless
// backend: no windows, empty queue and clipboard, no beeps, no records.
void Start();

// Mouse input at a point in the client coordinates of `hwnd` (of any window,
// turned into the point of its top-level window). Click = down then up.
void Click(HWND hwnd, int x, int y, unsigned modifiers = 0);
void MouseDown(HWND hwnd, int x, int y, unsigned modifiers = 0);
void MouseMove(HWND hwnd, int x, int y, unsigned modifiers = 0);
void MouseUp(HWND hwnd, int x, int y, unsigned modifiers = 0);
// The middle button pressed and released.
void MiddleClick(HWND hwnd, int x, int y, unsigned modifiers = 0);
// Clicks at the centre of a menu bar item or of an item of its popup: two
// clicks, the first opening the popup.
void ClickMenuItem(HWND top, int barIndex, int itemIndex);
void ClickMenuBar(HWND top, int barIndex);

// Keys by X keysym name ("Return", "KP_Add", "BackSpace", "semicolon", "a",
// "A" ...) with platform::Modifier bits. Key = press then release. Returns
// false (and queues nothing) for an unknown name.
bool Key(std::string_view keysymName, unsigned modifiers = 0);
bool KeyDown(std::string_view keysymName, unsigned modifiers = 0);
bool KeyUp(std::string_view keysymName, unsigned modifiers = 0);
// The close box of a top-level window.
void CloseBox(HWND top);

// Input queued and not yet taken.
std::size_t PendingInput();

// Runs the steps of a message loop -- PeekMessageA, TranslateAcceleratorA
// (when a table is given), TranslateMessage, DispatchMessageA -- until no
// message is queued and no input is left. Returns false if it took the quit
// message (which then is gone), true otherwise.
bool PumpUntilIdle(HWND acceleratorWindow = {}, HACCEL accelerators = {});

// Called when the program waits for input and none is left (GetMessageA or a
// modal loop). It may queue more and return true; returning false (or having
// no handler) makes the wait end: GetMessageA returns 0 as on the quit
// message, and an open modal loop is answered with its default button.
void SetIdleHandler(std::function<bool()> handler);

// Message boxes and dialogs, in the order they were shown.
struct ModalRecord {
  platform::TopKind kind = platform::TopKind::MessageBox;
  std::string title;
  std::string text;  // a message box's message; a dialog's control texts, one to a line
};
const std::vector<ModalRecord>& Modals();
// On (the default): a modal window is answered as soon as it waits for
// input, with Enter, then (if it is still open) its close box. Off: it takes
// the queued input like any window.
void SetAutoAnswer(bool on);

std::string Clipboard();
void SetClipboard(std::string_view text);
// The primary selection, in memory like the clipboard.
std::string Primary();
void SetPrimary(std::string_view text);
int BeepCount();

// The whole headless world: every window, menu, drawing object and device
// context of the layer, its queue, focus, capture and keys held, and the
// backend's windows, clipboard, primary selection, records and beeps. Kept
// while no message is being dispatched (SaveWorld returns nothing
// otherwise) and put back in the same state (RestoreWorld returns false, and
// changes nothing, while one is). The objects kept keep their handles; one
// made after the restore is never named by a handle used before it. The
// registered resources are not part of it; the program's own state neither.
struct World;
std::shared_ptr<const World> SaveWorld();
bool RestoreWorld(const World& world);

}  // namespace kestrune::headless
