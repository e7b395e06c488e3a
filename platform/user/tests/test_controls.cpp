#include <gtest/gtest.h>

#include "platform/user/tests/probe.h"
#include "platform/user/window.h"

namespace {

struct Controls : testing::Test {
  HWND make(LPCSTR className, LPCSTR text, DWORD style, int id) {
    return CreateWindow(className, text, WS_CHILD | WS_VISIBLE | style, 3, 16, 161, 24, parent.hwnd,
                        reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
  }
  Probe parent{WS_CHILD | WS_VISIBLE, nullptr, 0, 0, 210, 445};
};

TEST_F(Controls, AreChildrenFoundByTheirIdWithTheirTextAndPlacement) {
  HWND label = make("STATIC", "Zeit:", SS_LEFT, 105);
  HWND edit = make("EDIT", "", WS_BORDER, 101);
  ASSERT_NE(label, nullptr);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(GetDlgItem(parent.hwnd, 105), label);
  EXPECT_EQ(GetDlgItem(parent.hwnd, 101), edit);
  EXPECT_EQ(GetDlgItem(parent.hwnd, 999), nullptr);
  EXPECT_EQ(GetDlgCtrlID(edit), 101);
  RECT r;
  GetWindowRect(edit, &r);
  EXPECT_EQ(r.left, 3);
  EXPECT_EQ(r.bottom, 40);
  char text[8];
  EXPECT_EQ(GetDlgItemText(parent.hwnd, 105, text, sizeof text), 5);
  EXPECT_STREQ(text, "Zeit:");
  EXPECT_TRUE(SetDlgItemText(parent.hwnd, 105, " Zeit   0: 0: 0.  0"));
  EXPECT_EQ(GetDlgItemText(parent.hwnd, 105, text, sizeof text), 7);  // cut to the buffer
  EXPECT_STREQ(text, " Zeit  ");
  EXPECT_FALSE(SetDlgItemText(parent.hwnd, 999, "x"));
  // A short buffer never ends inside a character.
  SetDlgItemText(parent.hwnd, 105, "Suchintensität");
  char cut[14];
  EXPECT_EQ(GetDlgItemText(parent.hwnd, 105, cut, sizeof cut), 12);
  EXPECT_STREQ(cut, "Suchintensit");
}

TEST_F(Controls, AButtonClickTellsItsParentItsIdAndHandle) {
  HWND button = make("BUTTON", "Daten übernehmen", BS_DEFPUSHBUTTON, 107);
  WPARAM command = 0;
  LPARAM from = 0;
  parent.answer = [&](UINT m, WPARAM w, LPARAM l, LRESULT&) {
    if (m == WM_COMMAND) command = w, from = l;
    return false;
  };
  SendMessage(button, BM_CLICK, 0, 0);
  EXPECT_EQ(LOWORD(static_cast<DWORD>(command)), 107);
  EXPECT_EQ(HIWORD(static_cast<DWORD>(command)), BN_CLICKED);
  EXPECT_EQ(from, reinterpret_cast<LPARAM>(button));
  command = 0;
  EnableWindow(button, FALSE);
  SendMessage(button, BM_CLICK, 0, 0);
  EXPECT_EQ(command, 0u);  // a disabled button does not click
}

TEST_F(Controls, AnEditRemembersItsLimit) {
  HWND edit = make("EDIT", "40", 0, 1);
  SendMessage(edit, EM_LIMITTEXT, 19, 0);
  EXPECT_EQ(user::Find(edit)->textLimit, 19);
}

struct IntCase {
  const char* text;
  int value;
  bool translated;
};

void PrintTo(const IntCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class DialogItemInt : public Controls, public testing::WithParamInterface<IntCase> {};

TEST_P(DialogItemInt, ReadsSignedDecimalsAndAnythingElseAsZero) {
  make("EDIT", GetParam().text, 0, 101);
  BOOL translated = -1;
  const UINT value = GetDlgItemInt(parent.hwnd, 101, &translated, TRUE);
  EXPECT_EQ(static_cast<int>(value), GetParam().value);
  EXPECT_EQ(translated != FALSE, GetParam().translated);
  EXPECT_EQ(GetDlgItemInt(parent.hwnd, 101, nullptr, TRUE), value);  // no flag needed
}

INSTANTIATE_TEST_SUITE_P(Texts, DialogItemInt,
                         testing::Values(IntCase{"80", 80, true}, IntCase{"  45", 45, true},
                                         IntCase{"-1", -1, true}, IntCase{" -32768", -32768, true},
                                         IntCase{"32767", 32767, true}, IntCase{"", 0, false},
                                         IntCase{"   ", 0, false}, IntCase{"-", 0, false},
                                         IntCase{"25ms", 0, false}, IntCase{"1 2", 0, false},
                                         IntCase{"+5", 0, false}, IntCase{"--5", 0, false},
                                         IntCase{"32768", 0, false}, IntCase{"0x10", 0, false},
                                         IntCase{"99999999999999999999", 0, false}),
                         [](const testing::TestParamInfo<IntCase>& param) {
                           return "Text" + std::to_string(param.index);
                         });

TEST_F(Controls, SetDlgItemIntWritesSignedOrUnsignedDecimals) {
  make("EDIT", "", 0, 101);
  char text[12];
  SetDlgItemInt(parent.hwnd, 101, static_cast<UINT>(-536), TRUE);
  GetDlgItemText(parent.hwnd, 101, text, sizeof text);
  EXPECT_STREQ(text, "-536");
  SetDlgItemInt(parent.hwnd, 101, 65535, FALSE);
  GetDlgItemText(parent.hwnd, 101, text, sizeof text);
  EXPECT_STREQ(text, "65535");
  EXPECT_EQ(GetDlgItemInt(parent.hwnd, 101, nullptr, FALSE), 65535u);
  EXPECT_EQ(GetDlgItemInt(parent.hwnd, 101, nullptr, TRUE), 0u);  // beyond the signed range
}

TEST(TextMetrics, AreTheFixedSystemFont) {
  Probe p;
  HDC dc = GetDC(p.hwnd);
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(dc, &tm));
  ReleaseDC(p.hwnd, dc);
  EXPECT_EQ(tm.tmHeight + tm.tmExternalLeading, 16);
  EXPECT_EQ(tm.tmAveCharWidth, 7);
}

}  // namespace
