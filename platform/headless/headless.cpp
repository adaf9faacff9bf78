// Driving the layer without a display: injected input, pumping, records.
#include "platform/headless/headless.h"

#include "platform/headless/headless_backend.h"
#include "platform/probe.h"
#include "platform/layer.h"

namespace kestrune::headless {

using platform::Event;
using platform::HeadlessBackend;

namespace {

// Every entry point goes through this, so a backend of another kind is replaced by a headless one.
// Unlike Start, this does not reset the layer, so existing windows remain.
HeadlessBackend& H() {
  platform::Backend& b = platform::ActiveBackend();
  if (auto* h = dynamic_cast<HeadlessBackend*>(&b)) return *h;
  // Another backend is in use: put a headless one in its place.
  platform::InstallBackend(std::make_unique<HeadlessBackend>());
  return static_cast<HeadlessBackend&>(platform::ActiveBackend());
}

// Input aimed at a window whose top-level cannot be found is dropped. The point is turned into
// content coordinates of the top-level window, which is what backend events carry.
void Mouse(Event::Kind kind, HWND hwnd, int x, int y, unsigned modifiers) {
  const platform::TopId top = platform::TopIdOf(hwnd);
  if (!top) return;
  const platform::Point p = platform::ClientToContent(hwnd, platform::Point{x, y});
  Event e;
  e.kind = kind;
  e.top = top;
  e.x = p.x;
  e.y = p.y;
  e.modifiers = modifiers;
  H().Queue(e);
}

// The event is tagged with the top-level of the window focused when it is queued. That top may be
// 0; HandleKey still routes by the focus when the event is taken.
bool KeyEvent(Event::Kind kind, std::string_view name, unsigned modifiers) {
  const std::uint32_t keysym = platform::KeysymFromName(name);
  if (!keysym) return false;
  Event e;
  e.kind = kind;
  e.top = platform::TopIdOf(GetFocus());
  e.keysym = keysym;
  e.modifiers = modifiers;
  H().Queue(e);
  return true;
}

// A rectangle of no width queues nothing. Otherwise a press and a release are queued at its
// centre, with no modifiers. The rectangle is already in content coordinates.
void ClickContent(HWND top, const platform::Rect& r) {
  if (r.Width() <= 0) return;
  Event e;
  e.top = platform::TopIdOf(top);
  e.x = (r.left + r.right) / 2;
  e.y = (r.top + r.bottom) / 2;
  e.kind = Event::Kind::MouseDown;
  H().Queue(e);
  e.kind = Event::Kind::MouseUp;
  H().Queue(e);
}

}  // namespace

void Start() {
  platform::ResetLayer();
  platform::InstallBackend(std::make_unique<HeadlessBackend>());
}

void Click(HWND hwnd, int x, int y, unsigned modifiers) {
  MouseDown(hwnd, x, y, modifiers);
  MouseUp(hwnd, x, y, modifiers);
}
void MouseDown(HWND hwnd, int x, int y, unsigned m) { Mouse(Event::Kind::MouseDown, hwnd, x, y, m); }
void MouseMove(HWND hwnd, int x, int y, unsigned m) { Mouse(Event::Kind::MouseMove, hwnd, x, y, m); }
void MouseUp(HWND hwnd, int x, int y, unsigned m) { Mouse(Event::Kind::MouseUp, hwnd, x, y, m); }
void MiddleClick(HWND hwnd, int x, int y, unsigned m) {
  Mouse(Event::Kind::MiddleDown, hwnd, x, y, m);
  Mouse(Event::Kind::MiddleUp, hwnd, x, y, m);
}

void ClickMenuBar(HWND top, int barIndex) { ClickContent(top, platform::MenuBarItemRect(top, barIndex)); }

void ClickMenuItem(HWND top, int barIndex, int itemIndex) {
  // Both rectangles are computed now, when the clicks are queued, before the bar click has opened
  // the popup.
  ClickMenuBar(top, barIndex);
  ClickContent(top, platform::PopupItemRect(top, barIndex, itemIndex));
}

// The name is checked first so that an unknown name queues neither event.
bool Key(std::string_view name, unsigned modifiers) {
  if (!platform::KeysymFromName(name)) return false;
  KeyEvent(Event::Kind::KeyDown, name, modifiers);
  KeyEvent(Event::Kind::KeyUp, name, modifiers);
  return true;
}
bool KeyDown(std::string_view name, unsigned m) { return KeyEvent(Event::Kind::KeyDown, name, m); }
bool KeyUp(std::string_view name, unsigned m) { return KeyEvent(Event::Kind::KeyUp, name, m); }

void CloseBox(HWND top) {
  Event e;
  e.kind = Event::Kind::Close;
  e.top = platform::TopIdOf(top);
  if (e.top) H().Queue(e);
}

std::size_t PendingInput() { return H().Pending(); }

// Calling H() first makes sure the headless backend is installed before the message functions
// reach it. A message that the accelerator table handles is neither translated nor dispatched.
bool PumpUntilIdle(HWND acceleratorWindow, HACCEL accelerators) {
  H();
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) return false;
    if (accelerators && TranslateAcceleratorA(acceleratorWindow, accelerators, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return true;
}

void SetIdleHandler(std::function<bool()> handler) { H().idle = std::move(handler); }
const std::vector<ModalRecord>& Modals() { return H().records; }
void SetAutoAnswer(bool on) { H().autoAnswer = on; }
std::string Clipboard() { return H().clipboard; }
void SetClipboard(std::string_view text) { H().clipboard = std::string(text); }
std::string Primary() { return H().primary; }
void SetPrimary(std::string_view text) { H().primary = std::string(text); }
int BeepCount() { return H().beeps; }

struct World {
  platform::LayerContent layer;
  HeadlessBackend backend;
};

// Refuses while a message is being dispatched. Otherwise the layer's content part and the backend
// are copied by value into one World that cannot be changed.
std::shared_ptr<const World> SaveWorld() {
  platform::Layer& l = platform::L();
  if (l.dispatchDepth != 0) return nullptr;
  return std::make_shared<const World>(World{static_cast<const platform::LayerContent&>(l), H()});
}

// PutBackContent restores the layer. The backend is then overwritten in place if it is headless,
// or replaced by a copy if not, so afterwards the installed backend is always headless with the
// saved state.
bool RestoreWorld(const World& world) {
  platform::Layer& l = platform::L();
  if (l.dispatchDepth != 0) return false;
  platform::PutBackContent(world.layer);
  if (auto* backend = dynamic_cast<HeadlessBackend*>(l.backend.get())) {
    *backend = world.backend;
  } else {
    l.backend = std::make_unique<HeadlessBackend>(world.backend);
  }
  return true;
}

}  // namespace kestrune::headless
