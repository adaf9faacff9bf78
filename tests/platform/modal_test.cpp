// Message boxes and modal dialogs: answered, recorded, modal.
#include "platform/resource.h"
#include "platform_fixture.h"

namespace kestrune::platformtest {
namespace {

TEST_F(LayerTest, MessageBoxIsRecordedAndAnsweredWithOk) {
  HWND edit = Child("EDIT", "", 0, 0, 0, 100, 20, 44);
  SetFocus(edit);
  // With the layer answering by itself, the box returns IDOK at once and is recorded in Modals
  // with its kind, title and text.
  const int answer = MessageBoxA(nullptr, "Your Paste Selection Is Out Of\r\nRange For The Base Setting!",
                                 "DLL CALCULATOR", MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
  EXPECT_EQ(answer, IDOK);
  ASSERT_EQ(headless::Modals().size(), 1u);
  EXPECT_EQ(headless::Modals()[0].kind, platform::TopKind::MessageBox);
  EXPECT_EQ(headless::Modals()[0].title, "DLL CALCULATOR");
  EXPECT_EQ(headless::Modals()[0].text, "Your Paste Selection Is Out Of\r\nRange For The Base Setting!");
  // When the box goes away, the focus returns to the edit and the owner is enabled again. Only
  // main_ and the edit remain.
  EXPECT_EQ(GetFocus(), edit);  // given back
  EXPECT_TRUE(IsWindowEnabled(main_));
  EXPECT_EQ(platform::AllWindows().size(), 2u);  // the box is gone
}

// With answering left to the test: a click on the window under the box does
// nothing, Escape answers it.
TEST_F(LayerTest, MessageBoxKeepsInputFromOtherWindows) {
  HWND button = Child("BUTTON", "C", 0, 10, 10, 40, 20, 3);
  // With automatic answers off, the box reads the queued input itself. The earlier click on the
  // button is swallowed and sends no WM_COMMAND, and the Escape press answers the box.
  headless::SetAutoAnswer(false);
  headless::Click(button, 5, 5);
  headless::Key("Escape");
  EXPECT_EQ(MessageBoxA(main_, "Text", "Title", MB_OK), IDOK);
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(headless::PendingInput(), 1u);  // the release of Escape, for the window below
}

// Logs the init parameter (7 from Run) and each command. IDOK or IDCANCEL ends the dialog with
// that id as its result; other commands leave it open.
INT_PTR AboutProc(HWND dialog, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_INITDIALOG) {
    Log().push_back("init " + std::to_string(l));
    return FALSE;
  }
  if (m == WM_COMMAND) {
    Log().push_back("command " + std::to_string(w));
    if (w == IDOK || w == IDCANCEL) {
      EndDialog(dialog, static_cast<INT_PTR>(w));
      return TRUE;
    }
  }
  return FALSE;
}

// The dialog resource used by DialogTest. ScriptStep finds the edit by id 501, and the OK button's
// id is IDOK.
DialogTemplate AboutTemplate() {
  DialogTemplate t;
  t.caption = "About The Calculator";
  t.style = 0x80C800C4;
  t.x = 50;
  t.y = 136;
  t.cx = 194;
  t.cy = 112;
  t.items = {
      {"STATIC", -1, 0x50020001, 0, 32, 5, 134, 36, "This calculator program was written."},
      {"EDIT", 501, 0x50800005, 0, 46, 31, 107, 20, "Any comments, send to: someone"},
      {"STATIC", -1, 0x50821000, 0, 46, 56, 107, 30, " "},
      {"STATIC", -1, 0x50821001, 0, 47, 57, 105, 28, "Write your next program.\nAnyone can."},
      {"BUTTON", IDOK, 0x50010001, 0, 73, 92, 50, 14, "OK"},
  };
  return t;
}

class DialogTest : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    // Each test registers its own module and adds the template as resource 2000, since
    // headless::Start gives a fresh layer.
    module_ = platform::RegisterModule("DialogTest.DLL");
    platform::AddDialogResource(module_, 2000, AboutTemplate());
  }
  INT_PTR Run() { return DialogBoxParamA(module_, 2000, main_, AboutProc, 7); }
  HINSTANCE module_;
};

TEST_F(DialogTest, AnsweredWithItsDefaultButtonAndRecorded) {
  EXPECT_EQ(Run(), IDOK);
  // Answered by its default button, the dialog gets command 1 (IDOK).
  EXPECT_EQ(Log(), (std::vector<std::string>{"init 7", "command 1"}));
  ASSERT_EQ(headless::Modals().size(), 1u);
  EXPECT_EQ(headless::Modals()[0].kind, platform::TopKind::Dialog);
  EXPECT_EQ(headless::Modals()[0].title, "About The Calculator");
  // The recorded text includes the dialog's static text.
  EXPECT_NE(headless::Modals()[0].text.find("Anyone can."), std::string::npos);
  EXPECT_EQ(GetFocus(), main_);
  EXPECT_TRUE(IsWindowEnabled(main_));
}

struct DialogAnswer {
  const char* name;
  int how;  // 0 Enter, 1 Escape, 2 close box, 3 OK clicked
  INT_PTR result;
};

class DialogAnswers : public DialogTest, public ::testing::WithParamInterface<DialogAnswer> {};

// Each way of answering, after a click on the edit: a command that leaves
// the dialog open.
int g_how;
// State for ScriptStep: the way to answer, and how many steps have run.
int g_step;
// Run as the idle handler while the dialog is open. It finds the dialog by its class "#DIALOG" and
// returns false once there is none or both steps are done. Step 0 clicks the edit, a command that
// leaves the dialog open; step 1 answers in the chosen way.
bool ScriptStep() {
  HWND dialog;
  for (HWND h : platform::AllWindows())
    if (platform::GetControlState(h).className == "#DIALOG") dialog = h;
  if (!dialog) return false;
  switch (g_step++) {
    case 0:
      headless::Click(GetDlgItem(dialog, 501), 3, 3);
      return true;
    case 1:
      if (g_how == 0) headless::Key("Return");
      if (g_how == 1) headless::Key("Escape");
      if (g_how == 2) headless::CloseBox(dialog);
      if (g_how == 3) headless::Click(GetDlgItem(dialog, IDOK), 5, 5);
      return true;
    default:
      return false;
  }
}

TEST_P(DialogAnswers, EnterEscapeCloseBoxAndOk) {
  headless::SetAutoAnswer(false);
  g_how = GetParam().how;
  g_step = 0;
  headless::SetIdleHandler(ScriptStep);
  EXPECT_EQ(Run(), GetParam().result);
  // Both steps ran; a later call finds no dialog and returns before counting.
  EXPECT_EQ(g_step, 2);  // the dialog was still open for the second step
  ASSERT_GE(Log().size(), 2u);
  EXPECT_EQ(Log().front(), "init 7");
  // Enter and the OK button end with command 1. Escape and the close box end with IDCANCEL, which
  // is 2.
  EXPECT_EQ(Log().back(), "command " + std::to_string(GetParam().result));
}

INSTANTIATE_TEST_SUITE_P(Ways, DialogAnswers,
                         ::testing::Values(DialogAnswer{"Enter", 0, IDOK}, DialogAnswer{"Escape", 1, IDCANCEL},
                                           DialogAnswer{"CloseBox", 2, IDCANCEL}, DialogAnswer{"OkButton", 3, IDOK}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogTest, MissingTemplateGivesMinusOne) {
  // An unknown template id gives -1, and no modal is recorded.
  EXPECT_EQ(DialogBoxParamA(module_, 9999, main_, AboutProc, 0), -1);
  EXPECT_TRUE(headless::Modals().empty());
}

}  // namespace
}  // namespace kestrune::platformtest
