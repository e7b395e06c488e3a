#include <gtest/gtest.h>

#include "platform/owl/owl.h"
#include "platform/user/headless.h"
#include "platform/user/window.h"

namespace {

struct InputDialog : testing::Test {
  InputDialog() : app("DSFormix", nullptr, nullptr, "", SW_SHOW) {
    parent = new TWindow(nullptr, "Steuerung");
    parent->Create();
  }
  ~InputDialog() override {
    user::SetModalDialogHandler(nullptr);
    delete parent;
  }
  // Runs the period dialog with a script that types `text` and presses `button`.
  int run(const char* text, int button) {
    user::SetModalDialogHandler([=, this](HWND dialog) {
      seen.caption.resize(64);
      seen.caption.resize(static_cast<std::size_t>(GetWindowText(dialog, seen.caption.data(), 64)));
      char prompt[32];
      GetDlgItemText(dialog, TInputDialog::ID_PROMPT, prompt, sizeof prompt);
      seen.prompt = prompt;
      char shown[32];
      GetDlgItemText(dialog, TInputDialog::ID_INPUT, shown, sizeof shown);
      seen.initial = shown;
      seen.limit = user::Find(GetDlgItem(dialog, TInputDialog::ID_INPUT))->textLimit;
      seen.okIsDefault =
          (user::Find(GetDlgItem(dialog, IDOK))->style & BS_DEFPUSHBUTTON) == BS_DEFPUSHBUTTON;
      GetDlgItemText(dialog, IDOK, shown, sizeof shown);
      seen.ok = shown;
      GetDlgItemText(dialog, IDCANCEL, shown, sizeof shown);
      seen.cancel = shown;
      if (text) SetDlgItemText(dialog, TInputDialog::ID_INPUT, text);
      SendMessage(GetDlgItem(dialog, button), BM_CLICK, 0, 0);
    });
    return app.ExecDialog(
        new TInputDialog(parent, "Vuzuze do vo Viz", "Takt in ms", buffer, sizeof buffer));
  }
  struct Seen {
    std::string caption, prompt, initial, ok, cancel;
    int limit = 0;
    bool okIsDefault = false;
  } seen;
  TApplication app;
  TWindow* parent;
  char buffer[20] = "40";
};

TEST_F(InputDialog, ShowsCaptionPromptTheBufferAndItsTwoButtons) {
  EXPECT_EQ(run(nullptr, IDOK), IDOK);
  EXPECT_EQ(seen.caption, "Vuzuze do vo Viz");
  EXPECT_EQ(seen.prompt, "Takt in ms");
  EXPECT_EQ(seen.initial, "40");
  EXPECT_EQ(seen.limit, 19);
  EXPECT_EQ(seen.ok, "&OK");
  EXPECT_EQ(seen.cancel, "&Cancel");
  EXPECT_TRUE(seen.okIsDefault);
  EXPECT_STREQ(buffer, "40");
  EXPECT_TRUE(parent->ChildList.empty());  // ExecDialog deleted it
}

TEST_F(InputDialog, OkWritesTheBufferCancelLeavesIt) {
  EXPECT_EQ(run("  25ms", IDOK), IDOK);
  EXPECT_STREQ(buffer, "  25ms");
  EXPECT_EQ(run("100", IDCANCEL), IDCANCEL);
  EXPECT_STREQ(buffer, "  25ms");
}

TEST_F(InputDialog, TheBufferGetsAtMostItsSizeLessOne) {
  EXPECT_EQ(run("123456789012345678901234", IDOK), IDOK);
  EXPECT_STREQ(buffer, "1234567890123456789");
}

TEST_F(InputDialog, HeadlessWithoutAScriptItIsCancelled) {
  EXPECT_EQ(app.ExecDialog(new TInputDialog(parent, "c", "p", buffer, sizeof buffer)), IDCANCEL);
  EXPECT_STREQ(buffer, "40");
}

}  // namespace
