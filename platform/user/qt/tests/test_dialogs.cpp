#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "platform/user/qt/tests/frame.h"

namespace {

struct Dialogs : testing::Test {
  Dialogs() : app(destroyed) {
    app.InitInstance();
    settle();
  }
  ~Dialogs() override { user::SetMessageBoxHandler(nullptr); }
  // Runs `act` on the modal widget as soon as it is up.
  template <class W, class F>
  void whenShown(F act) {
    QTimer::singleShot(0, [act] {
      ASSERT_TRUE(QTest::qWaitFor(
          [] { return qobject_cast<W*>(QApplication::activeModalWidget()) != nullptr; }, patience));
      act(qobject_cast<W*>(QApplication::activeModalWidget()));
    });
  }
  std::vector<std::string> destroyed;
  TTestApp app;
};

TEST_F(Dialogs, AMessageBoxShowsItsTextCaptionAndIcon) {
  QString text, title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  whenShown<QMessageBox>([&](QMessageBox* box) {
    text = box->text();
    title = box->windowTitle();
    icon = box->icon();
    box->button(QMessageBox::Ok)->click();
  });
  EXPECT_EQ(MessageBox(app.frame->HWindow, "Kein Timer verfügbar", "Fehler", MB_ICONEXCLAMATION),
            IDOK);
  EXPECT_EQ(text, "Kein Timer verfügbar");
  EXPECT_EQ(title, "Fehler");
  EXPECT_EQ(icon, QMessageBox::Warning);
}

TEST_F(Dialogs, ASystemModalStopBoxBlocksTheProgram) {
  Qt::WindowModality modality = Qt::NonModal;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  whenShown<QMessageBox>([&](QMessageBox* box) {
    modality = box->windowModality();
    icon = box->icon();
    box->button(QMessageBox::Ok)->click();
  });
  MessageBox(nullptr, "Precondition violated: 0, file DSANT, line 1\n", "formix",
             MB_ICONSTOP | MB_SYSTEMMODAL);
  EXPECT_EQ(modality, Qt::ApplicationModal);
  EXPECT_EQ(icon, QMessageBox::Critical);
}

TEST_F(Dialogs, TheHourglassShowsOverTheProgramAndAModalBoxShowsTheArrow) {
  auto shape = [] {
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::BlankCursor;  // blank: none of the program's own
  };
  const HCURSOR before = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  EXPECT_EQ(shape(), Qt::WaitCursor);
  Qt::CursorShape overTheBox = Qt::BlankCursor;
  whenShown<QMessageBox>([&](QMessageBox* box) {
    overTheBox = shape();
    box->button(QMessageBox::Ok)->click();
  });
  MessageBox(app.frame->HWindow, "Kein Timer verfügbar", "Fehler", MB_ICONEXCLAMATION);
  EXPECT_EQ(overTheBox, Qt::ArrowCursor);
  EXPECT_EQ(shape(), Qt::WaitCursor);
  EXPECT_EQ(SetCursor(before), LoadCursor(nullptr, IDC_WAIT));
  EXPECT_EQ(shape(), Qt::BlankCursor);
}

TEST_F(Dialogs, AScriptedHandlerAnswersInPlaceOfTheBox) {
  user::SetMessageBoxHandler([](const user::MessageBoxCall&) { return IDCANCEL; });
  EXPECT_EQ(MessageBox(nullptr, "t", "c", MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

struct InputCase {
  const char* typed;
  int key;
  int result;
  const char* buffer;
};

void PrintTo(const InputCase& c, std::ostream* os) {
  *os << '"' << (c.typed ? c.typed : "") << "\" then key " << c.key;
}

class InputDialog : public Dialogs, public testing::WithParamInterface<InputCase> {};

TEST_P(InputDialog, IsAQDialogWithPromptLimitedFieldAndDefaultOk) {
  char buffer[20] = "40";
  QString prompt, shown;
  int limit = 0;
  bool okDefault = false;
  const InputCase c = GetParam();
  whenShown<QDialog>([&](QDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Vuzuze do vo Viz");
    prompt = dialog->findChild<QLabel*>()->text();
    auto* edit = dialog->findChild<QLineEdit*>();
    shown = edit->text();
    limit = edit->maxLength();
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
      if (b->text() == "&OK") okDefault = b->isDefault();
    if (c.typed) QTest::keyClicks(edit, c.typed);  // replaces the selected text
    QTest::keyClick(edit, static_cast<Qt::Key>(c.key));
  });
  const int result = app.ExecDialog(
      new TInputDialog(app.frame, "Vuzuze do vo Viz", "Takt in ms", buffer, sizeof buffer));
  EXPECT_EQ(result, c.result);
  EXPECT_STREQ(buffer, c.buffer);
  EXPECT_EQ(prompt, "Takt in ms");
  EXPECT_EQ(shown, "40");
  EXPECT_EQ(limit, 19);
  EXPECT_TRUE(okDefault);
}

INSTANTIATE_TEST_SUITE_P(Keys, InputDialog,
                         testing::Values(InputCase{"  25ms", Qt::Key_Return, IDOK, "  25ms"},
                                         InputCase{"100", Qt::Key_Escape, IDCANCEL, "40"},
                                         InputCase{"123456789012345678901234", Qt::Key_Enter, IDOK,
                                                   "1234567890123456789"}),
                         [](const testing::TestParamInfo<InputCase>& param) {
                           return std::string(param.param.result == IDOK ? "Ok" : "Cancel") +
                                  std::to_string(param.index);
                         });

}  // namespace
