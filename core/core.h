// The calculator core: the keypad's command dispatcher and everything it runs
// (digit entry, operators and =, two-step functions, memory keys, scientific
// functions), the clearing, and the keyboard's way into the same commands.
//
// The core works on its own state `Core` (core/state.h) and on the states of
// the layers below, `NumText` and `Engine`, and reaches the screen only through the windows below, which the window
// fills in when it makes its controls:
//
//   MainWindow          the main window; takes the focus back after a key
//   DisplayEdit         the one-line display, the master copy of the entry
//   OperatorIndicator   small edit: "+", "-", "x", "/" or "=" of the last key
//   MemoryIndicator     small edit: "M" while the memory holds a value
//   KeypadHostPrevProc  the keypad hosts' procedure before KeypadProc
//   DisplayEditPrevProc the display's procedure before DisplayEditProc
//
// A keypad click is WM_COMMAND with the command id (below) in wParam, sent by
// a keypad toolbar to its host, whose procedure is KeypadProc. A key typed on
// the keyboard is turned into the same command by DisplayEditProc on its
// release. While the display shows kOutOfRangeText (any text that begins with
// "*"), every command is ignored until the display is emptied or replaced from
// outside the core (C, CE, "Floating Point", Cut, Paste).
#pragma once

#include "engine/state.h"
#include "platform/win.h"

namespace kestrune {

// Keypad command ids: wParam of the toolbars' WM_COMMAND.
enum KeypadCommand : Word {
  CmdDigit0 = 200,  // 200 + the digit's value, 0 to F
  CmdDigitF = 215,
  CmdPoint = 216,
  CmdSign = 217,  // +/-
  CmdAdd = 218,
  CmdSubtract = 219,
  CmdMultiply = 220,
  CmdDivide = 221,
  CmdEquals = 222,
  CmdSqrt = 223,
  CmdPercent = 224,
  CmdSquare = 225,  // x^2
  CmdMemoryClear = 226,
  CmdMemoryRecall = 227,
  CmdMemoryStore = 228,
  CmdMemoryAdd = 229,
  CmdMemorySubtract = 230,
  CmdHyp = 231,
  CmdReciprocal = 232,  // 1/x
  CmdPower = 233,       // x^N
  CmdPi = 234,
  CmdSin = 235,
  CmdCos = 236,
  CmdTan = 237,
  CmdCsc = 238,
  CmdSec = 239,
  CmdCot = 240,
  CmdLog = 241,
  CmdTwoToX = 242,
  CmdTenToX = 243,
  CmdEToX = 244,
  // Not a key: checks the text just pasted into the display.
  PasteCheckCommand = 288,
};
inline constexpr Word kFirstKeypadCommand = CmdDigit0;
inline constexpr Word kLastKeypadCommand = CmdEToX;
static_assert(kLastKeypadCommand - kFirstKeypadCommand + 1 == 45, "45 keypad keys");
static_assert(CmdDigitF - CmdDigit0 == 15 && CmdPoint == CmdDigitF + 1);
static_assert(CmdDivide - CmdAdd == 3 && CmdMemorySubtract - CmdMemoryClear == 4);
static_assert(CmdCot - CmdSin == 5 && CmdEToX - CmdLog == 3);

constexpr bool IsKeypadCommand(Word id) { return id >= kFirstKeypadCommand && id <= kLastKeypadCommand; }
constexpr bool IsDigitCommand(Word id) { return id >= CmdDigit0 && id <= CmdDigitF; }
constexpr bool IsOperatorCommand(Word id) { return id >= CmdAdd && id <= CmdDivide; }
constexpr bool IsMemoryCommand(Word id) { return id >= CmdMemoryClear && id <= CmdMemorySubtract; }
constexpr bool IsTrigCommand(Word id) { return id >= CmdSin && id <= CmdCot; }

// The windows the core writes to (see above), and the procedures its
// subclasses pass messages on to; empty until the window sets them. One
// instance, which the state's reset leaves alone: the windows outlive it.
struct CoreWindows {
  HWND MainWindow = nullptr;
  HWND DisplayEdit = nullptr;
  HWND OperatorIndicator = nullptr;
  HWND MemoryIndicator = nullptr;
  WNDPROC KeypadHostPrevProc = nullptr;
  WNDPROC DisplayEditPrevProc = nullptr;
};
extern CoreWindows CoreWnd;

// The angle conversions of degree mode: the decimal values 0.01745329252 and
// 57.295779513 rounded to the nearest extended float (not pi/180 and 180/pi).
extern const long double DegToRad;
extern const long double RadToDeg;

// The message box of a refused paste.
inline constexpr const char kCalculatorTitle[] = "DLL CALCULATOR";
inline constexpr const char kPasteErrorText[] = "Your Paste Selection Is Out Of\r\nRange For The Base Setting!";

// Window procedures, installed by subclassing: KeypadProc on the keypad
// hosts, DisplayEditProc on the display.
LRESULT KeypadProc(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DisplayEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);

// Runs one keypad command as a click on its key does (without the host).
void RunKeypadCommand(Word command);
// Runs the command of a key typed on the display: as a click does, after the
// focus goes back to MainWindow (unless another key's release is to come).
void RunTypedCommand(Word command);

// A key pressed while the main window has the focus (which then passes to
// the display, where the key's release comes and acts): a new press, whatever
// an earlier press of the key did.
void KeyPressedOnMainWindow(WPARAM key);

// Whether a character that reached the main window (a key pressed there while
// Shift was still held from an earlier one) is to act on the display: + and *
// typed with Shift are the add and multiply keys wherever they arrive.
bool CharacterForDisplay(WPARAM character);

// Each keyboard message before the loop dispatches it: the release of a key
// whose press is still to act goes to the display, wherever the focus has
// moved since (Back Space or a paste by their keys, a click on a control).
void RouteKeyMessage(MSG& message);

// The key map of the keyboard: the command of a released virtual key, or 0.
// Digits of the main keyboard and the pad, A to F (in every base; only base 16
// takes them), the point, + - x / and = (Enter, and the "=" key).
Word KeyMapCommand(WPARAM key);

// Empties the entry, the display, the operator indicator and every pending
// operation; CurrentValue, FloatX, FloatAcc and the first operand (OperandValue,
// its texts, the % save) become 0; the focus goes to MainWindow and the base
// panel is redrawn. The memory, the modes and the base are kept.
void ClearAll();

// The Dec, Hex, Oct and Bin buttons: the display shows the entry in `base`
// (an empty display stays empty), and the values held then read as their
// texts in the new base read, so that every key works on what is shown: the
// entry as the display now reads, the first operand of a chain with at most 19
// fraction digits; the memory is read so when it is used (MR, M+, M-). A run
// of switches writes the entry as it was before the first of them, so
// switching back shows it whole. In exact mode the floats follow (FloatX unless
// the display is empty or out of range, FloatAcc while a chain runs).
void SwitchDisplayBase(Word base);

// Shows DisplayText as a result: drops every pending operation and the first
// operand, and re-reads CurrentValue and FloatX from what is shown (0 for the
// out-of-range text).
void ShowResult();

// The entry read again from DisplayText, exactly and as a float (an empty
// display is 0 in both forms), its float texts written (unless
// `keepFloatTexts`: a key that changed nothing), and the panel redrawn: after
// a key appends to it and after Back Space.
void ReadEntryFromDisplay(bool keepFloatTexts = false);

// Sent to the main window: redraw the base panel now (its procedure paints
// the panel before SendMessageA returns).
inline constexpr UINT kRedrawPanelMessage = WM_USER + 1;
// Redraws the base panel through the main window (nothing while there is none).
void RedrawBasePanel();

// The operator chain, for the memory keys and the tests: completes a pending
// x^N or HYP as = would, carries out the pending operation into the operand
// and empties the display. Returns false when a result could not be shown and
// the display went out of range.
bool ApplyPendingOp();
// The body of =: evaluates the pending operation, power or hypotenuse.
void EvaluatePending();

// 2, 10 and e to the power x on the float unit; each also stores its result
// in FloatX. Pow2 splits x into a whole part and a fraction toward zero.
long double Pow2(long double x);
long double Pow10(long double x);
long double PowE(long double x);

}  // namespace kestrune
