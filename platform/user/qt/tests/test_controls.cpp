#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/user/qt/tests/frame.h"
#include "platform/user/qt/widgets.h"
#include "platform/user/window.h"

namespace {

// The control window's kind of content, made in the frame's colony child.
class TPanel : public TWindow {
 public:
  explicit TPanel(TWindow* parent) : TWindow(parent, "Steuerung") {
    Attr.X = 0;
    Attr.Y = 0;
    Attr.W = 220;
    Attr.H = 300;
    new TButton(this, 101, "Start", 25, 20, 140, 30, false);
    RespondToChild(101, &TPanel::HandleStart);
  }
  void SetupWindow() override {
    TWindow::SetupWindow();
    auto make = [&](LPCSTR cls, LPCSTR text, DWORD style, int id, int y) {
      CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, 21, y, 161, 24, HWindow,
                   reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
    };
    make("STATIC", "Zeit:", SS_LEFT, 105, 60);
    make("EDIT", "", WS_BORDER, 102, 100);
    make("EDIT", "", WS_BORDER | ES_AUTOHSCROLL, 103, 140);
    make("BUTTON", "Daten übernehmen", BS_DEFPUSHBUTTON, 107, 180);
  }
  void HandleStart(TMessage&) { ++starts; }
  int starts = 0;
};

struct Controls : testing::Test {
  Controls() : app(destroyed) {
    app.InitInstance();
    panel = new TPanel(app.frame);
    app.MakeWindow(panel);
    settle();
  }
  template <class W>
  W* widget(int id) {
    return qobject_cast<W*>(user::qt::WidgetOf(GetDlgItem(panel->HWindow, id)));
  }
  std::vector<std::string> destroyed;
  TTestApp app;
  TPanel* panel;
};

TEST_F(Controls, AButtonIsAPushButtonWhoseClickReachesTheParent) {
  auto* start = widget<QPushButton>(101);
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->text(), "Start");
  EXPECT_EQ(start->geometry(), QRect(25, 20, 140, 30));
  EXPECT_EQ(start->parentWidget(), mdiArea()->activeSubWindow()->widget());
  EXPECT_FALSE(start->isDefault());
  QTest::mouseClick(start, Qt::LeftButton);
  EXPECT_EQ(panel->starts, 1);
  EXPECT_TRUE(widget<QPushButton>(107)->isDefault());
  EXPECT_EQ(widget<QPushButton>(107)->text(), "Daten übernehmen");
  EnableWindow(GetDlgItem(panel->HWindow, 101), FALSE);
  EXPECT_FALSE(start->isEnabled());
}

TEST_F(Controls, AStaticShowsWhatIsWrittenToIt) {
  auto* label = widget<QLabel>(105);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "Zeit:");
  SetDlgItemText(panel->HWindow, 105, " Zeit   0: 0: 1.111");
  EXPECT_TRUE(QTest::qWaitFor([&] { return label->text() == " Zeit   0: 0: 1.111"; }, patience))
      << label->text().toStdString();
}

// As a run at 0 ms writes it: the window's text follows every write, the label
// only the last of those that came within one display refresh.
TEST_F(Controls, AStaticWrittenInABurstShowsTheLastTextAtTheNextRefresh) {
  auto* label = widget<QLabel>(105);
  const HWND item = GetDlgItem(panel->HWindow, 105);
  std::string last;
  for (int i = 0; i < 1000; ++i) {
    last = " Zeit   0: 0:" + std::to_string(i);
    SetWindowText(item, last.c_str());
    char text[64];
    GetWindowText(item, text, sizeof text);
    ASSERT_EQ(text, last);
  }
  EXPECT_NE(label->text().toStdString(), last);
  EXPECT_TRUE(QTest::qWaitFor([&] { return label->text().toStdString() == last; }, patience))
      << label->text().toStdString();
}

TEST_F(Controls, WhatTheUserTypesIsTheEditsText) {
  auto* edit = widget<QLineEdit>(103);
  ASSERT_NE(edit, nullptr);
  SetDlgItemInt(panel->HWindow, 103, 80, TRUE);
  EXPECT_EQ(edit->text(), "80");
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, "-1");
  EXPECT_EQ(static_cast<short>(GetDlgItemInt(panel->HWindow, 103, nullptr, TRUE)), -1);
  SendMessage(GetDlgItem(panel->HWindow, 103), EM_LIMITTEXT, 3, 0);
  EXPECT_EQ(edit->maxLength(), 3);
  QTest::keyClicks(edit, "2345");
  char text[8];
  GetDlgItemText(panel->HWindow, 103, text, sizeof text);
  EXPECT_STREQ(text, "-12");
}

TEST_F(Controls, AnEditWithoutAutomaticScrollingTakesNoMoreThanItShows) {
  auto* edit = widget<QLineEdit>(102);
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  QTest::keyClicks(edit, QString(100, '8'));
  const int kept = GetWindowTextLength(GetDlgItem(panel->HWindow, 102));
  EXPECT_GT(kept, 5);
  EXPECT_LT(kept, 100);
  EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()), edit->contentsRect().width());
}

}  // namespace
