#include "tools/kestrune-keys/driver.h"

#include <algorithm>
#include <cfenv>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <variant>

#include "core/core.h"
#include "engine/state.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/probe.h"
#include "resources/resources.h"
#include "window/binary_layout.h"
#include "window/window.h"

namespace kestrune::keys {

namespace {

// ---------------------------------------------------------------------------
// Actions.

struct KeypadKey {
  std::size_t row;
  std::size_t column;
};
struct ControlClick {
  HWND* control;
};
struct MenuChoice {
  int barIndex;
  int itemIndex;  // -1: a command item on the bar itself
};
struct ClipboardText {
  std::string text;
};
struct PrimaryText {
  std::string text;
};
// The middle button clicked on the display, at its middle.
struct MiddleClick {};
struct Selection {
  int start;
  int end;
};
// One key pressed and released, with modifiers held around it.
struct KeyStroke {
  std::string keysymName;
  unsigned modifiers;
};
struct Typing {
  std::vector<KeyStroke> strokes;
};
// One key pressed (down) or released alone; the modifier keys pressed so
// and not yet released are held.
struct KeyChange {
  std::string keysymName;
  bool down;
};
using Action = std::variant<KeypadKey, ControlClick, MenuChoice, ClipboardText, PrimaryText, MiddleClick, Selection,
                            KeyStroke, Typing, KeyChange>;

// The modifiers held by down: actions, for the run under way.
unsigned g_held = 0;

struct NamedControl {
  const char* name;
  HWND* control;
};
const NamedControl kControls[] = {
    {"BS", &BackSpaceButton}, {"CE", &ClearEntryButton}, {"C", &ClearButton},
    {"Deg", &DegCheck},       {"Rad", &RadCheck},        {"Dec", &DecRadio},
    {"Hex", &HexRadio},       {"Oct", &OctRadio},        {"Bin", &BinRadio},
    {"Float", &FloatCheck},   {"Arc", &ArcCheck},        {"display", &DisplayEdit},
};

struct NamedMenuItem {
  const char* name;
  int barIndex;
  int itemIndex;
};
const NamedMenuItem kMenuItems[] = {
    {"Close", 0, -1}, {"Cut", 1, 0}, {"Copy", 1, 1}, {"Paste", 1, 2}, {"Info", 2, 0}, {"About", 2, 1},
};

std::optional<KeypadKey> FindKeypadFace(std::string_view face) {
  for (std::size_t row = 0; row < kKeypadRowCount; ++row) {
    for (std::size_t column = 0; column < kKeysPerRow; ++column) {
      if (face == kKeypadFaces[row][column]) return KeypadKey{row, column};
    }
  }
  return std::nullopt;
}

// The X keysym names of the characters of a US keyboard, and whether Shift makes them.
struct TypedCharacter {
  char character;
  const char* keysymName;
  bool shift;
};
const TypedCharacter kSymbols[] = {
    {' ', "space", false},       {'!', "exclam", true},       {'"', "quotedbl", true},
    {'#', "numbersign", true},   {'$', "dollar", true},       {'%', "percent", true},
    {'&', "ampersand", true},    {'\'', "apostrophe", false}, {'(', "parenleft", true},
    {')', "parenright", true},   {'*', "asterisk", true},     {'+', "plus", true},
    {',', "comma", false},       {'-', "minus", false},       {'.', "period", false},
    {'/', "slash", false},       {':', "colon", true},        {';', "semicolon", false},
    {'<', "less", true},         {'=', "equal", false},       {'>', "greater", true},
    {'?', "question", true},     {'@', "at", true},           {'[', "bracketleft", false},
    {'\\', "backslash", false},  {']', "bracketright", false}, {'^', "asciicircum", true},
    {'_', "underscore", true},   {'`', "grave", false},       {'{', "braceleft", true},
    {'|', "bar", true},          {'}', "braceright", true},   {'~', "asciitilde", true},
};

std::optional<KeyStroke> StrokeForCharacter(char c) {
  if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')) return KeyStroke{std::string(1, c), 0};
  if (c >= 'A' && c <= 'Z') return KeyStroke{std::string(1, c), platform::kShift};
  for (const TypedCharacter& symbol : kSymbols) {
    if (symbol.character == c) return KeyStroke{symbol.keysymName, symbol.shift ? platform::kShift : 0u};
  }
  return std::nullopt;
}

bool KnownKeysym(std::string_view name) { return platform::KeysymFromName(name) != 0; }

std::optional<int> ParseIndex(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc{} || stop != end || value < 0) return std::nullopt;
  return value;
}

std::optional<Action> ParseAction(std::string_view action) {
  for (const NamedControl& control : kControls) {
    if (action == control.name) return ControlClick{control.control};
  }
  for (const NamedMenuItem& item : kMenuItems) {
    if (action == item.name) return MenuChoice{item.barIndex, item.itemIndex};
  }
  if (auto key = FindKeypadFace(action)) return *key;
  if (action.starts_with("keypad:")) {
    if (auto key = FindKeypadFace(action.substr(7))) return *key;
    return std::nullopt;
  }
  if (action.starts_with("clip:")) return ClipboardText{std::string(action.substr(5))};
  if (action.starts_with("primary:")) return PrimaryText{std::string(action.substr(8))};
  if (action == "middle") return MiddleClick{};
  if (action.starts_with("sel:")) {
    const std::string_view range = action.substr(4);
    const std::size_t colon = range.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    auto start = ParseIndex(range.substr(0, colon));
    auto end = ParseIndex(range.substr(colon + 1));
    if (!start || !end) return std::nullopt;
    return Selection{*start, *end};
  }
  if (action.starts_with("type:")) {
    Typing typing;
    for (char c : action.substr(5)) {
      auto stroke = StrokeForCharacter(c);
      if (!stroke || !KnownKeysym(stroke->keysymName)) return std::nullopt;
      typing.strokes.push_back(*stroke);
    }
    return typing;
  }
  for (const std::string_view prefix : {"down:", "up:"}) {
    if (action.starts_with(prefix)) {
      const std::string_view name = action.substr(prefix.size());
      if (!KnownKeysym(name)) return std::nullopt;
      return KeyChange{std::string(name), prefix == "down:"};
    }
  }
  if (action.starts_with("key:")) {
    std::string_view name = action.substr(4);
    unsigned modifiers = 0;
    for (;;) {
      if (name.starts_with("Ctrl+") && name.size() > 5) {
        modifiers |= platform::kControl;
        name.remove_prefix(5);
      } else if (name.starts_with("Shift+") && name.size() > 6) {
        modifiers |= platform::kShift;
        name.remove_prefix(6);
      } else {
        break;
      }
    }
    if (!KnownKeysym(name)) return std::nullopt;
    return KeyStroke{std::string(name), modifiers};
  }
  return std::nullopt;
}

// ---------------------------------------------------------------------------
// Feeding the actions.

platform::Point Centre(HWND hwnd) {
  RECT client{};
  GetClientRect(hwnd, &client);
  return {(client.left + client.right) / 2, (client.top + client.bottom) / 2};
}

// Presses the modifier keys, the key, and releases them again in reverse, as a
// keyboard reports them.
void PressKey(const KeyStroke& stroke) {
  unsigned held = 0;
  if (stroke.modifiers & platform::kControl) {
    headless::KeyDown("Control_L", held);
    held |= platform::kControl;
  }
  if (stroke.modifiers & platform::kShift) {
    headless::KeyDown("Shift_L", held);
    held |= platform::kShift;
  }
  headless::Key(stroke.keysymName, held);
  if (stroke.modifiers & platform::kShift) {
    headless::KeyUp("Shift_L", held);
    held &= ~static_cast<unsigned>(platform::kShift);
  }
  if (stroke.modifiers & platform::kControl) headless::KeyUp("Control_L", held);
}

// The x of the boundary before character `index` of the display (clamped to
// its text), in its client coordinates: where a user points to put the caret
// there. A one-line edit keeps one pixel free at each side and aligns its text
// by its style, or scrolls it when it is wider than that.
int DisplayCharacterX(int index) {
  const platform::ControlState state = platform::GetControlState(DisplayEdit);
  RECT client{};
  GetClientRect(DisplayEdit, &client);
  platform::Backend& backend = platform::ActiveBackend();
  const int area = std::max(0, static_cast<int>(client.right) - 2);
  const int width = backend.TextWidth(state.font, state.text);
  int left = 1 - state.scroll;
  if (width <= area) {
    if (state.style & ES_RIGHT) {
      left = 1 + area - width;
    } else if (state.style & ES_CENTER) {
      left = 1 + (area - width) / 2;
    }
  }
  const std::size_t count = std::min(static_cast<std::size_t>(index), state.text.size());
  return left + backend.TextWidth(state.font, std::string_view(state.text).substr(0, count));
}

// Queues the input of one action. Returns false for an action that makes no
// input (the clipboard set by another program).
bool Feed(const Action& action) {
  if (const auto* clip = std::get_if<ClipboardText>(&action)) {
    headless::SetClipboard(clip->text);
    return false;
  }
  if (const auto* primary = std::get_if<PrimaryText>(&action)) {
    headless::SetPrimary(primary->text);
    return false;
  }
  struct Visitor {
    void operator()(const KeypadKey& key) const {
      HWND toolbar = KeypadToolbars[key.row];
      const platform::Rect button = platform::ToolbarButtonRect(toolbar, static_cast<int>(2 * key.column));
      headless::Click(toolbar, (button.left + button.right) / 2, (button.top + button.bottom) / 2);
    }
    void operator()(const ControlClick& click) const {
      const platform::Point centre = Centre(*click.control);
      headless::Click(*click.control, centre.x, centre.y);
    }
    void operator()(const MenuChoice& choice) const {
      if (choice.itemIndex < 0) {
        headless::ClickMenuBar(MainWindow, choice.barIndex);
      } else {
        headless::ClickMenuItem(MainWindow, choice.barIndex, choice.itemIndex);
      }
    }
    void operator()(const ClipboardText&) const {}
    void operator()(const PrimaryText&) const {}
    void operator()(const MiddleClick&) const {
      const platform::Point centre = Centre(DisplayEdit);
      headless::MiddleClick(DisplayEdit, centre.x, centre.y);
    }
    void operator()(const Selection& selection) const {
      const int y = Centre(DisplayEdit).y;
      headless::MouseDown(DisplayEdit, DisplayCharacterX(selection.start), y);
      headless::MouseMove(DisplayEdit, DisplayCharacterX(selection.end), y);
      headless::MouseUp(DisplayEdit, DisplayCharacterX(selection.end), y);
    }
    void operator()(const KeyStroke& stroke) const { PressKey(stroke); }
    void operator()(const Typing& typing) const {
      for (const KeyStroke& stroke : typing.strokes) PressKey(stroke);
    }
    void operator()(const KeyChange& change) const {
      const std::string& name = change.keysymName;
      const unsigned modifier = name.starts_with("Shift_")     ? platform::kShift
                                : name.starts_with("Control_") ? platform::kControl
                                : name.starts_with("Alt_")     ? platform::kAlt
                                                               : 0u;
      if (change.down) {
        headless::KeyDown(name, g_held);
        g_held |= modifier;
      } else {
        headless::KeyUp(name, g_held);
        g_held &= ~modifier;
      }
    }
  };
  std::visit(Visitor{}, action);
  return true;
}

// ---------------------------------------------------------------------------
// What the calculator shows.

struct Shown {
  std::string display;
  std::string operatorText;
  std::string memoryText;
  std::string panel[3];  // dec, hex, oct
  std::vector<std::string> binary;
  std::string checked;
};

std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The texts last drawn at the value places of the base panel.
void ReadPanel(Shown& shown) {
  const int tops[3] = {kPanelDecTop, kPanelHexTop, kPanelOctTop};
  std::vector<std::string> binary(kBinaryLineCount);
  std::size_t binaryCount = 0;
  for (const platform::DrawOp& op : platform::RetainedDrawing(BasePanel)) {
    if (op.kind != platform::DrawOp::Kind::Text || op.rect.left != kPanelValueLeft) continue;
    for (int i = 0; i < 3; ++i) {
      if (op.rect.top == tops[i]) shown.panel[i] = op.text;
    }
    const int step = op.rect.top - kPanelBinTop;
    if (step >= 0 && step % kPanelBinLineStep == 0 && step / kPanelBinLineStep < static_cast<int>(kBinaryLineCount)) {
      const auto line = static_cast<std::size_t>(step / kPanelBinLineStep);
      binary[line] = op.text;
      binaryCount = std::max(binaryCount, line + 1);
    }
  }
  binary.resize(binaryCount);
  shown.binary = binary;
}

Shown ReadShown() {
  Shown shown;
  shown.display = platform::GetControlState(DisplayEdit).text;
  shown.operatorText = TrimRight(platform::GetControlState(OperatorIndicator).text);
  shown.memoryText = TrimRight(platform::GetControlState(MemoryIndicator).text);
  ReadPanel(shown);
  const NamedControl boxes[] = {{"Float", &FloatCheck}, {"Arc", &ArcCheck}, {"Deg", &DegCheck},
                                {"Rad", &RadCheck},     {"Dec", &DecRadio}, {"Hex", &HexRadio},
                                {"Oct", &OctRadio},     {"Bin", &BinRadio}};
  for (const NamedControl& box : boxes) {
    if (platform::GetControlState(*box.control).check != BST_CHECKED) continue;
    if (!shown.checked.empty()) shown.checked += ' ';
    shown.checked += box.name;
  }
  return shown;
}

std::string EscapeLineBreaks(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      out += "\\n";
      ++i;
    } else if (text[i] == '\n') {
      out += "\\n";
    } else {
      out += text[i];
    }
  }
  return out;
}

std::vector<std::string> Report(const Shown& shown) {
  std::vector<std::string> lines;
  lines.push_back("display: " + shown.display);
  lines.push_back("operator: " + shown.operatorText);
  lines.push_back("memory: " + shown.memoryText);
  lines.push_back("dec: " + shown.panel[0]);
  lines.push_back("hex: " + shown.panel[1]);
  lines.push_back("oct: " + shown.panel[2]);
  std::string binary;
  for (const std::string& line : shown.binary) {
    if (!binary.empty()) binary += " / ";
    binary += line;
  }
  lines.push_back("bin: " + binary);
  lines.push_back("checked: " + shown.checked);
  lines.push_back("beeps: " + std::to_string(headless::BeepCount()));
  for (const headless::ModalRecord& modal : headless::Modals()) {
    lines.push_back("message: " + modal.title + " | " + EscapeLineBreaks(modal.text));
  }
  const std::string clipboard = headless::Clipboard();
  if (!clipboard.empty()) lines.push_back("clipboard: " + clipboard);
  const std::string primary = headless::Primary();
  if (!primary.empty()) lines.push_back("primary: " + primary);
  return lines;
}

// Whether a message box or dialog is open over the main window.
bool ModalOpen() {
  for (HWND hwnd : platform::AllWindows()) {
    if (hwnd != MainWindow && platform::TopLevelOf(hwnd) == hwnd && IsWindowVisible(hwnd)) return true;
  }
  return false;
}

}  // namespace

bool IsKnownAction(std::string_view action) { return ParseAction(action).has_value(); }

Outcome RunActions(const std::vector<std::string>& actionTexts) {
  Outcome outcome;
  std::vector<Action> actions;
  for (const std::string& text : actionTexts) {
    auto action = ParseAction(text);
    if (!action) {
      outcome.exitCode = 2;
      outcome.error = "kestrune-keys: unknown action '" + text + "'\n";
      return outcome;
    }
    actions.push_back(std::move(*action));
  }

  ResetState();
  g_held = 0;
  headless::Start();
  const HINSTANCE module = RegisterCalculatorResources();

  // Each time the loop has nothing left to do, the last action is complete:
  // note what the window shows, then feed the next action.
  std::size_t next = 0;
  Shown shown;
  headless::SetIdleHandler([&]() -> bool {
    if (ModalOpen()) return false;  // answered with its default button
    if (!IsWindow(MainWindow)) return false;
    shown = ReadShown();
    while (next < actions.size()) {
      if (Feed(actions[next++])) return true;
    }
    return false;
  });
  RunCalculator(module, HINSTANCE{}, "", SW_SHOWNORMAL);
  headless::SetIdleHandler(nullptr);
  if (IsWindow(MainWindow)) {
    shown = ReadShown();
    DestroyWindow(MainWindow);
  }
  outcome.lines = Report(shown);
  return outcome;
}

// ---------------------------------------------------------------------------
// Step by step.

struct Session::Impl {
  mutable std::mutex mutex;
  std::condition_variable changed;
  std::optional<Action> next;  // the action handed to the calculator's thread
  bool idle = false;           // the loop waits for the next action (or has ended)
  bool stop = false;           // the destructor asks the loop to end
  bool finished = false;       // RunCalculator has returned
  std::vector<std::string> lines;
  std::thread calculator;

  // The calculator's thread: the message loop of RunCalculator, whose idle
  // handler reports what the window shows and waits for the next action.
  void Run() {
    // A thread starts with its creator's float environment; the calculator
    // starts as a process does, with the unit's default one.
    std::fesetenv(FE_DFL_ENV);
    ResetState();
    g_held = 0;
    headless::Start();
    const HINSTANCE module = RegisterCalculatorResources();
    headless::SetIdleHandler([this]() -> bool {
      if (ModalOpen()) return false;  // answered with its default button
      if (!IsWindow(MainWindow)) return false;
      for (;;) {
        std::vector<std::string> shown = Report(ReadShown());
        std::unique_lock<std::mutex> lock(mutex);
        lines = std::move(shown);
        idle = true;
        changed.notify_all();
        changed.wait(lock, [this] { return next.has_value() || stop; });
        if (stop) return false;
        const Action action = std::move(*next);
        next.reset();
        idle = false;
        lock.unlock();
        if (Feed(action)) return true;  // else (the clipboard set) nothing to wait for
      }
    });
    RunCalculator(module, HINSTANCE{}, "", SW_SHOWNORMAL);
    headless::SetIdleHandler(nullptr);
    std::vector<std::string> last;
    if (IsWindow(MainWindow)) {
      last = Report(ReadShown());
      DestroyWindow(MainWindow);
    }
    std::lock_guard<std::mutex> lock(mutex);
    if (!last.empty()) lines = std::move(last);
    finished = true;
    idle = true;
    changed.notify_all();
  }
};

Session::Session() : impl_(std::make_unique<Impl>()) {
  impl_->calculator = std::thread([impl = impl_.get()] { impl->Run(); });
  std::unique_lock<std::mutex> lock(impl_->mutex);
  impl_->changed.wait(lock, [this] { return impl_->idle; });
}

Session::~Session() {
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->stop = true;
    impl_->changed.notify_all();
  }
  impl_->calculator.join();
}

Outcome Session::Step(std::string_view actionText) {
  Outcome outcome;
  auto action = ParseAction(actionText);
  if (!action) {
    outcome.exitCode = 2;
    outcome.error = "kestrune-keys: unknown action '" + std::string(actionText) + "'\n";
    return outcome;
  }
  std::unique_lock<std::mutex> lock(impl_->mutex);
  if (!impl_->finished) {
    impl_->next = std::move(*action);
    impl_->idle = false;
    impl_->changed.notify_all();
    impl_->changed.wait(lock, [this] { return impl_->idle; });
  }
  outcome.lines = impl_->lines;
  return outcome;
}

std::vector<std::string> Session::Lines() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->lines;
}

}  // namespace kestrune::keys
