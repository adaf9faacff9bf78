/*
 * Turns action strings into typed actions (Parse), writes them back as strings (Name), and plays
 * them into the headless platform as clicks and key events (Feed). It also reads what the
 * calculator shows into report lines (ShownLines). Run opens the calculator, or puts back the
 * headless world saved by an earlier run, then installs an idle handler that feeds the actions one
 * by one each time the message loop has nothing left to do. Modifier keys held by down: actions
 * live in g_heldModifiers; Run and ResetForRun clear it so no key stays held into the next run.
 */
#include "tools/actions/actions.h"

#include <algorithm>
#include <cfenv>
#include <charconv>
#include <memory>
#include <optional>
#include <set>
#include <string_view>

#include "core/core.h"
#include "core/state.h"
#include "engine/state.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/probe.h"
#include "resources/resources.h"
#include "window/binary_layout.h"
#include "window/window.h"

namespace kestrune::actions {

namespace {

// The modifiers held by down: actions, for the run under way.
// The modifier keys held by KeyChange actions, each by name: a modifier is
// down while any of its keys is (both Shift keys, then one let go).
std::set<std::string> g_heldModifiers;

// Maps a keysym name to its modifier bit by prefix, so Shift_L and Shift_R both give kShift. Any
// other name gives 0, which is how Feed tells modifiers from ordinary keys.
unsigned ModifierOf(std::string_view name) {
  return name.starts_with("Shift_")     ? platform::kShift
         : name.starts_with("Control_") ? platform::kControl
         : name.starts_with("Alt_")     ? platform::kAlt
                                        : 0u;
}

// The modifiers down, as a keyboard reports them with each key.
unsigned HeldModifiers() {
  unsigned held = 0;
  for (const std::string& name : g_heldModifiers) held |= ModifierOf(name);
  return held;
}

// The controls of kControlNames, in its order.
HWND* const kControls[] = {&Wnd.BackSpaceButton, &Wnd.ClearEntryButton, &Wnd.ClearButton, &Wnd.DegCheck,
                           &Wnd.RadCheck,        &Wnd.DecRadio,         &Wnd.HexRadio,    &Wnd.OctRadio,
                           &Wnd.BinRadio,        &Wnd.FloatCheck,       &Wnd.ArcCheck,    &CoreWnd.DisplayEdit};
// The table holds the addresses of the handle variables, not their values, so a click reads the
// handle in force at that moment, including ones restored by PutBackOpened. The assert keeps it as
// long as kControlNames.
static_assert(sizeof kControls / sizeof kControls[0] == kControlCount);

// Where the items of kMenuNames are, in its order.
struct MenuPlace {
  int barIndex;
  // The bar index selects the top-level menu; the item index selects the entry within it.
  int itemIndex;  // -1: a command item on the bar itself
};
// Paired by position with kMenuNames; for example, the last name is the command on bar item 0.
const MenuPlace kMenuPlaces[] = {{1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {0, -1}};
static_assert(sizeof kMenuPlaces / sizeof kMenuPlaces[0] == kMenuCount);

// Searches row by row and returns the first match, so a face listed twice always resolves to its
// earliest place.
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
// A character missing from this table and not a digit or letter (a tab or a newline, for example)
// has no stroke.
const TypedCharacter kSymbols[] = {
    {' ', "space", false},      {'!', "exclam", true},        {'"', "quotedbl", true},    {'#', "numbersign", true},
    {'$', "dollar", true},      {'%', "percent", true},       {'&', "ampersand", true},   {'\'', "apostrophe", false},
    {'(', "parenleft", true},   {')', "parenright", true},    {'*', "asterisk", true},    {'+', "plus", true},
    {',', "comma", false},      {'-', "minus", false},        {'.', "period", false},     {'/', "slash", false},
    {':', "colon", true},       {';', "semicolon", false},    {'<', "less", true},        {'=', "equal", false},
    {'>', "greater", true},     {'?', "question", true},      {'@', "at", true},          {'[', "bracketleft", false},
    {'\\', "backslash", false}, {']', "bracketright", false}, {'^', "asciicircum", true}, {'_', "underscore", true},
    {'`', "grave", false},      {'{', "braceleft", true},     {'|', "bar", true},         {'}', "braceright", true},
    {'~', "asciitilde", true},
};

}  // namespace

// Digits and lower-case letters are their own keysym. An upper-case letter uses the same name with
// Shift, so 'A' gives {"A", kShift}, and '+' gives {"plus", kShift}.
std::optional<KeyStroke> StrokeForCharacter(char c) {
  if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')) return KeyStroke{std::string(1, c), 0};
  if (c >= 'A' && c <= 'Z') return KeyStroke{std::string(1, c), platform::kShift};
  for (const TypedCharacter& symbol : kSymbols) {
    if (symbol.character == c) return KeyStroke{symbol.keysymName, symbol.shift ? platform::kShift : 0u};
  }
  return std::nullopt;
}

namespace {

// The platform returns 0 for a name it cannot resolve.
bool KnownKeysym(std::string_view name) { return platform::KeysymFromName(name) != 0; }

// Accepts only a whole non-negative decimal int: "", "12x", "-1", "+3" and values past INT_MAX all
// give nullopt.
std::optional<int> ParseIndex(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc{} || stop != end || value < 0) return std::nullopt;
  return value;
}

}  // namespace

// The order of the checks decides ties: control names, then menu names, then bare keypad faces. A
// face equal to an earlier name can only be reached with the keypad: prefix, which Name adds for
// C.
std::optional<Action> Parse(std::string_view action) {
  for (int i = 0; i < kControlCount; ++i) {
    if (action == kControlNames[i]) return ControlClick{i};
  }
  for (int i = 0; i < kMenuCount; ++i) {
    if (action == kMenuNames[i]) return MenuChoice{i};
  }
  if (auto key = FindKeypadFace(action)) return *key;
  if (action.starts_with("keypad:")) {
    if (auto key = FindKeypadFace(action.substr(7))) return *key;
    // An unknown face after keypad: fails outright rather than falling through to the other
    // prefixes.
    return std::nullopt;
  }
  if (action.starts_with("clip:")) return ClipboardText{std::string(action.substr(5))};
  if (action.starts_with("primary:")) return PrimaryText{std::string(action.substr(8))};
  if (action == "middle") return MiddleClick{};
  // Split at the first colon, so "sel:2:5" gives Selection{2, 5}, while "sel:1:2:3" fails because
  // "2:3" is not a number. start may exceed end.
  if (action.starts_with("sel:")) {
    const std::string_view range = action.substr(4);
    const std::size_t colon = range.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    auto start = ParseIndex(range.substr(0, colon));
    auto end = ParseIndex(range.substr(colon + 1));
    if (!start || !end) return std::nullopt;
    return Selection{*start, *end};
  }
  // Every character must have a stroke with a known keysym, or the whole action fails. An empty
  // text gives a Typing with no strokes.
  if (action.starts_with("type:")) {
    Typing typing{std::string(action.substr(5)), {}};
    for (char c : typing.text) {
      auto stroke = StrokeForCharacter(c);
      if (!stroke || !KnownKeysym(stroke->keysymName)) return std::nullopt;
      typing.strokes.push_back(*stroke);
    }
    return typing;
  }
  for (const std::string_view prefix : {"down:", "up:"}) {
    if (action.starts_with(prefix)) {
      const std::string_view name = action.substr(prefix.size());
      // Any known key is accepted, not only modifiers; only modifiers are tracked in
      // g_heldModifiers.
      if (!KnownKeysym(name)) return std::nullopt;
      return KeyChange{std::string(name), prefix == "down:"};
    }
  }
  if (action.starts_with("key:")) {
    std::string_view name = action.substr(4);
    unsigned modifiers = 0;
    // Prefixes may come in any order and may repeat. The size checks leave a bare "Ctrl+" or
    // "Shift+" as the key name itself. "key:Shift+Ctrl+a" gives both modifiers and the key a.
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

namespace {

// ---------------------------------------------------------------------------
// Feeding the actions.

platform::Point Centre(HWND hwnd) {
  RECT client{};
  GetClientRect(hwnd, &client);
  // Integer halves of the client rectangle; a client 0..101 wide gives x 50.
  return {(client.left + client.right) / 2, (client.top + client.bottom) / 2};
}

// Presses the modifier keys, the key, and releases them again in reverse, as a
// keyboard reports them.
// Modifiers already held (down:Shift_L) stay as they are.
void PressKey(const KeyStroke& stroke) {
  // Only modifiers not already held are pressed, so a Shift held by down:Shift_L is neither
  // pressed again nor released here. Control goes down before Shift and comes up after it, and
  // each event carries the modifiers down at that moment.
  unsigned held = HeldModifiers();
  const bool control = (stroke.modifiers & platform::kControl) && !(held & platform::kControl);
  const bool shift = (stroke.modifiers & platform::kShift) && !(held & platform::kShift);
  if (control) {
    headless::KeyDown("Control_L", held);
    held |= platform::kControl;
  }
  if (shift) {
    headless::KeyDown("Shift_L", held);
    held |= platform::kShift;
  }
  headless::Key(stroke.keysymName, held);
  if (shift) {
    headless::KeyUp("Shift_L", held);
    held &= ~static_cast<unsigned>(platform::kShift);
  }
  if (control) headless::KeyUp("Control_L", held);
}

// The x of the boundary before character `index` of the display (clamped to
// its text), in its client coordinates: where a user points to put the caret
// there. A one-line edit keeps one pixel free at each side and aligns its text
// by its style, or scrolls it when it is wider than that.
int DisplayCharacterX(int index) {
  const platform::ControlState state = platform::GetControlState(CoreWnd.DisplayEdit);
  RECT client{};
  GetClientRect(CoreWnd.DisplayEdit, &client);
  platform::Backend& backend = platform::ActiveBackend();
  // The client width less one free pixel at each side, never below zero.
  const int area = std::max(0, static_cast<int>(client.right) - 2);
  // A pasted text can be long; past the first 4096 characters it is wider
  // than any display anyway.
  const std::string_view text = state.text;
  const int width = backend.TextWidth(state.font, text.substr(0, std::min<std::size_t>(text.size(), 4096)));
  // Text wider than the area is placed by the edit's scroll offset; left alignment uses the same
  // start when the text fits.
  int left = 1 - state.scroll;
  if (width <= area) {
    if (state.style & ES_RIGHT) {
      // For example, an area of 100 with a text 40 wide gives a right-aligned start of 61, or 31
      // when centred.
      left = 1 + area - width;
    } else if (state.style & ES_CENTER) {
      left = 1 + (area - width) / 2;
    }
  }
  // An index past the text is clamped, so it points just after the last character.
  const std::size_t count = std::min(static_cast<std::size_t>(index), text.size());
  return left + backend.TextWidth(state.font, text.substr(0, count));
}

}  // namespace

// Clipboard and primary texts change no window and post nothing, so Feed returns false and Run
// feeds the next action at once. Every other action returns true, and Run waits for the loop to go
// idle before the next one.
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
      HWND toolbar = Wnd.KeypadToolbars[key.row];
      // Separators sit between the buttons of a row, so key column c is toolbar button 2c.
      const platform::Rect button = platform::ToolbarButtonRect(toolbar, static_cast<int>(2 * key.column));
      headless::Click(toolbar, (button.left + button.right) / 2, (button.top + button.bottom) / 2);
    }
    void operator()(const ControlClick& click) const {
      HWND control = *kControls[click.index];
      const platform::Point centre = Centre(control);
      headless::Click(control, centre.x, centre.y);
    }
    void operator()(const MenuChoice& choice) const {
      const MenuPlace& place = kMenuPlaces[choice.index];
      if (place.itemIndex < 0) {
        headless::ClickMenuBar(CoreWnd.MainWindow, place.barIndex);
      } else {
        headless::ClickMenuItem(CoreWnd.MainWindow, place.barIndex, place.itemIndex);
      }
    }
    // Never reached, since both cases return above; they are here so the visitor covers every
    // alternative.
    void operator()(const ClipboardText&) const {}
    void operator()(const PrimaryText&) const {}
    void operator()(const MiddleClick&) const {
      const platform::Point centre = Centre(CoreWnd.DisplayEdit);
      headless::MiddleClick(CoreWnd.DisplayEdit, centre.x, centre.y);
    }
    void operator()(const Selection& selection) const {
      const int y = Centre(CoreWnd.DisplayEdit).y;
      // Press at start, then drag to end and release there. Each x is computed at its own call
      // from the edit's current state.
      headless::MouseDown(CoreWnd.DisplayEdit, DisplayCharacterX(selection.start), y);
      headless::MouseMove(CoreWnd.DisplayEdit, DisplayCharacterX(selection.end), y);
      headless::MouseUp(CoreWnd.DisplayEdit, DisplayCharacterX(selection.end), y);
    }
    void operator()(const KeyStroke& stroke) const { PressKey(stroke); }
    void operator()(const Typing& typing) const {
      for (const KeyStroke& stroke : typing.strokes) PressKey(stroke);
    }
    void operator()(const KeyChange& change) const {
      const std::string& name = change.keysymName;
      // Both events report the modifiers held before this change. A modifier joins the set after
      // its own down and leaves it after its own up; the up of a key not in the set erases
      // nothing.
      if (change.down) {
        headless::KeyDown(name, HeldModifiers());
        if (ModifierOf(name) != 0) g_heldModifiers.insert(name);
      } else {
        headless::KeyUp(name, HeldModifiers());
        g_heldModifiers.erase(name);
      }
    }
  };
  std::visit(Visitor{}, action);
  return true;
}

namespace {

// ---------------------------------------------------------------------------
// What the calculator shows.

struct Shown {
  std::string display;
  std::string operatorText;
  std::string memoryText;
  std::string panel[3];  // dec, hex, oct
  std::vector<std::string> binary;
  // Names of the checked boxes, separated by spaces, in the order of the boxes table.
  std::string checked;
};

// Strips only trailing spaces; other whitespace stays.
std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The texts last drawn at the value places of the base panel.
void ReadPanel(Shown& shown) {
  const int tops[3] = {kPanelDecTop, kPanelHexTop, kPanelOctTop};
  std::vector<std::string> binary(kBinaryLineCount);
  std::size_t binaryCount = 0;
  for (const platform::DrawOp& op : platform::RetainedDrawing(Wnd.BasePanel)) {
    // Only value texts are read; a later text at the same place replaces an earlier one.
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
  // Trimmed to one past the highest line drawn; a line skipped below that stays empty.
  binary.resize(binaryCount);
  shown.binary = binary;
}

Shown ReadShown() {
  Shown shown;
  shown.display = platform::GetControlState(CoreWnd.DisplayEdit).text;
  shown.operatorText = TrimRight(platform::GetControlState(CoreWnd.OperatorIndicator).text);
  shown.memoryText = TrimRight(platform::GetControlState(CoreWnd.MemoryIndicator).text);
  ReadPanel(shown);
  struct Box {
    const char* name;
    HWND* control;
  };
  const Box boxes[] = {{"Float", &Wnd.FloatCheck}, {"Arc", &Wnd.ArcCheck}, {"Deg", &Wnd.DegCheck},
                       {"Rad", &Wnd.RadCheck},     {"Dec", &Wnd.DecRadio}, {"Hex", &Wnd.HexRadio},
                       {"Oct", &Wnd.OctRadio},     {"Bin", &Wnd.BinRadio}};
  for (const Box& box : boxes) {
    // Only BST_CHECKED counts; an indeterminate box is left out.
    if (platform::GetControlState(*box.control).check != BST_CHECKED) continue;
    if (!shown.checked.empty()) shown.checked += ' ';
    shown.checked += box.name;
  }
  return shown;
}

// A CR LF pair or a lone LF becomes the two characters \n, so each message fits one report line.
// "a\r\nb\nc" gives "a\nb\nc", and a lone CR is kept.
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

// The line order is fixed, with binary lines joined by " / ". There is one message line per
// recorded modal, and the clipboard and primary lines appear only when their text is non-empty.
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

}  // namespace

// A message box or dialog disables the windows it is modal over.
bool ModalOpen() { return IsWindow(CoreWnd.MainWindow) && !IsWindowEnabled(CoreWnd.MainWindow); }

std::vector<std::string> ShownLines() { return Report(ReadShown()); }

std::string Name(const Action& action) {
  struct Visitor {
    std::string operator()(const KeypadKey& key) const {
      const std::string face = kKeypadFaces[key.row][key.column];
      // The C face carries the keypad: prefix, so Parse of this name reaches the keypad key before
      // any earlier table can match it.
      return face == "C" ? "keypad:C" : face;
    }
    std::string operator()(const ControlClick& click) const { return kControlNames[click.index]; }
    std::string operator()(const MenuChoice& choice) const { return kMenuNames[choice.index]; }
    std::string operator()(const ClipboardText& clip) const { return "clip:" + clip.text; }
    std::string operator()(const PrimaryText& primary) const { return "primary:" + primary.text; }
    std::string operator()(const MiddleClick&) const { return "middle"; }
    std::string operator()(const Selection& selection) const {
      return "sel:" + std::to_string(selection.start) + ":" + std::to_string(selection.end);
    }
    std::string operator()(const KeyStroke& stroke) const {
      std::string name = "key:";
      // Ctrl+ is written before Shift+, an order that Parse accepts.
      if (stroke.modifiers & platform::kControl) name += "Ctrl+";
      if (stroke.modifiers & platform::kShift) name += "Shift+";
      return name + stroke.keysymName;
    }
    std::string operator()(const Typing& typing) const { return "type:" + typing.text; }
    std::string operator()(const KeyChange& change) const {
      return (change.down ? "down:" : "up:") + change.keysymName;
    }
  };
  return std::visit(Visitor{}, action);
}

void ResetForRun() {
  // Clears the calculator state and any held modifiers before the headless platform starts again.
  ResetState();
  g_heldModifiers.clear();
  headless::Start();
}

namespace {

// The calculator as OpenCalculator leaves it -- the headless world, the
// state and the handles -- kept by the first run and put back before each
// later one instead of making it again.
struct Opened {
  // The saved headless world; shared ownership lets it outlive the run that made it.
  std::shared_ptr<const headless::World> world;
  StateSnapshot state;
  CoreWindows coreWnd;
  WindowHandles wnd;
};
std::optional<Opened> g_opened;

bool PutBackOpened() {
  // Fails when nothing is saved or the world cannot be restored; the caller then opens the
  // calculator from scratch.
  if (!g_opened || !headless::RestoreWorld(*g_opened->world)) return false;
  RestoreSnapshot(g_opened->state);
  CoreWnd = g_opened->coreWnd;
  Wnd = g_opened->wnd;
  // A restored run starts with no modifier held, like a fresh one.
  g_heldModifiers.clear();
  return true;
}

void OpenCalculatorForRun() {
  // Restored on both paths, so a rounding mode left by an earlier run's actions cannot reach this
  // one.
  std::fesetenv(FE_DFL_ENV);  // as a new process starts
  if (PutBackOpened()) return;
  ResetForRun();
  OpenCalculator(RegisterCalculatorResources());
  g_opened = Opened{headless::SaveWorld(), TakeSnapshot(), CoreWnd, Wnd};
  // When the world cannot be saved, nothing is kept, and every later run opens the calculator
  // again.
  if (!g_opened->world) g_opened.reset();
}

}  // namespace

void ForgetOpenedCalculator() { g_opened.reset(); }

void PutBackOpenedCalculator() { PutBackOpened(); }

void Run(const std::vector<Action>& actions, const std::function<void(std::size_t)>& onIdle) {
  OpenCalculatorForRun();

  // Each time the loop has nothing left to do, the last action is complete.
  std::size_t done = 0;
  // onIdle gets the number of actions completed. With the actions [clip, key], the first idle
  // calls onIdle(0), feeds clip (false), calls onIdle(1), feeds key and returns true. The next
  // idle calls onIdle(2) and returns false.
  headless::SetIdleHandler([&]() -> bool {
    if (ModalOpen()) return false;  // answered with its default button
    // Once the main window is gone, nothing more is fed.
    if (!IsWindow(CoreWnd.MainWindow)) return false;
    onIdle(done);
    while (done < actions.size()) {
      if (Feed(actions[done++])) return true;
      onIdle(done);
    }
    return false;
  });
  RunMessageLoop();
  // The handler captures locals by reference, so it must be removed before Run returns.
  headless::SetIdleHandler(nullptr);
}

}  // namespace kestrune::actions
