#include <gtest/gtest.h>

#include "platform/user/tests/probe.h"

namespace {

TEST(Windows, CreationSendsItsMessagesInOrderToTheBoundObject) {
  Probe p;
  ASSERT_TRUE(IsWindow(p.hwnd));
  EXPECT_EQ(p.messages, (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE}));
  char title[16];
  EXPECT_EQ(GetWindowText(p.hwnd, title, sizeof title), 5);
  EXPECT_STREQ(title, "probe");
}

struct ClientCase {
  const char* name;
  DWORD style;
  int width, height;
  int clientWidth, clientHeight;
};

void PrintTo(const ClientCase& c, std::ostream* os) { *os << c.name; }

class ClientSize : public testing::TestWithParam<ClientCase> {};

TEST_P(ClientSize, IsTheWindowLessItsFrameAndCaption) {
  const ClientCase& c = GetParam();
  Probe p(c.style, nullptr, 200, 0, c.width, c.height);
  RECT client;
  ASSERT_TRUE(GetClientRect(p.hwnd, &client));
  EXPECT_EQ(client.right, c.clientWidth);
  EXPECT_EQ(client.bottom, c.clientHeight);
  EXPECT_EQ(user::ClientSurface(p.hwnd).size(), (gdi::Size{c.clientWidth, c.clientHeight}));
  RECT outer;
  GetWindowRect(p.hwnd, &outer);
  EXPECT_EQ(outer.left, 200);
  EXPECT_EQ(outer.right - outer.left, c.width);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, ClientSize,
    testing::Values(ClientCase{"Plain", WS_CHILD | WS_VISIBLE, 100, 50, 100, 50},
                    ClientCase{"Bordered", WS_CHILD | WS_BORDER, 100, 50, 98, 48},
                    ClientCase{"Overlapped", WS_CHILD | WS_OVERLAPPEDWINDOW, 500, 500, 492, 473},
                    ClientCase{"TooSmall", WS_CHILD | WS_OVERLAPPEDWINDOW, 5, 5, 0, 0}),
    [](const testing::TestParamInfo<ClientCase>& param) { return param.param.name; });

TEST(Windows, CreationFailsForUnknownClassesOrphanChildrenAndARefusedCreate) {
  EXPECT_EQ(CreateWindow("NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
            nullptr);
  EXPECT_EQ(CreateWindow("STATIC", "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
            nullptr);
  // A window whose WM_CREATE answers -1 is destroyed at once.
  static int destroyed = 0;
  WNDCLASS c;
  c.lpszClassName = "Refusing";
  c.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_CREATE) return -1;
    if (m == WM_DESTROY) ++destroyed;
    return DefWindowProc(w, m, wp, lp);
  };
  ASSERT_TRUE(RegisterClass(&c));
  EXPECT_FALSE(RegisterClass(&c));  // one class per name
  EXPECT_EQ(CreateWindow("Refusing", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
            nullptr);
  EXPECT_EQ(destroyed, 1);
}

TEST(Windows, DestroyTellsChildrenBeforeTheirParentWhileTheWholeTreeStillExists) {
  std::vector<HWND> order;
  auto* parent = new Probe;
  Probe first(WS_CHILD | WS_VISIBLE, parent->hwnd);
  Probe second(WS_CHILD | WS_VISIBLE, parent->hwnd);
  Probe grandchild(WS_CHILD | WS_VISIBLE, first.hwnd);
  const HWND handles[] = {parent->hwnd, first.hwnd, second.hwnd, grandchild.hwnd};
  bool siblingAlive = false;
  for (Probe* p : {parent, &first, &second, &grandchild}) {
    p->answer = [&, hwnd = p->hwnd](UINT m, WPARAM, LPARAM, LRESULT&) {
      if (m == WM_DESTROY) {
        order.push_back(hwnd);
        // The last child still reaches its earlier sibling, as a run that stops
        // on the colony window's destruction writes to the control window.
        if (hwnd == handles[2]) siblingAlive = IsWindow(handles[1]) && IsWindow(handles[3]);
      }
      return false;
    };
  }
  ASSERT_EQ(GetParent(first.hwnd), parent->hwnd);
  ASSERT_NE(SetTimer(first.hwnd, 7, 10, nullptr), 0u);
  delete parent;
  EXPECT_EQ(order, (std::vector<HWND>{handles[3], handles[1], handles[2], handles[0]}));
  EXPECT_TRUE(siblingAlive);
  for (HWND h : handles) EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(SendMessage(first.hwnd, WM_USER, 0, 0), 0);
  EXPECT_EQ(user::AdvanceClock(10), 0);  // its timer died with it
}

TEST(Windows, AGreyedCloseItemKeepsTheWindowOpen) {
  auto* p = new Probe;
  HWND hwnd = p->hwnd;
  EXPECT_EQ(EnableMenuItem(GetSystemMenu(hwnd, FALSE), SC_CLOSE, MF_GRAYED), MF_ENABLED);
  SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(IsWindow(hwnd));
  EXPECT_EQ(p->count(WM_CLOSE), 0);
  EnableMenuItem(GetSystemMenu(hwnd, FALSE), SC_CLOSE, MF_ENABLED);
  SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(hwnd));
  p->hwnd = nullptr;
  delete p;
}

TEST(Windows, MinimumTrackingSizeComesFromWmGetMinMaxInfo) {
  Probe p;
  EXPECT_EQ(user::MinTrackSize(p.hwnd).x, 0);
  p.answer = [](UINT m, WPARAM, LPARAM l, LRESULT&) {
    if (m != WM_GETMINMAXINFO) return false;
    reinterpret_cast<MINMAXINFO*>(l)->ptMinTrackSize = POINT{500, 500};
    return true;
  };
  EXPECT_EQ(user::MinTrackSize(p.hwnd).x, 500);
  EXPECT_EQ(user::MinTrackSize(p.hwnd).y, 500);
}

TEST(Cursors, TheArrowAndTheHourglassAreTheSystemsAndSetCursorAnswersTheOneBefore) {
  const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  const HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
  ASSERT_NE(arrow, nullptr);
  ASSERT_NE(wait, nullptr);
  EXPECT_NE(arrow, wait);
  EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(32513)), nullptr);  // no I-beam here
  EXPECT_EQ(GetCursor(), arrow);
  EXPECT_EQ(SetCursor(wait), arrow);
  EXPECT_EQ(GetCursor(), wait);
  EXPECT_EQ(SetCursor(nullptr), wait);  // null: the arrow
  EXPECT_EQ(GetCursor(), arrow);
}

TEST(MessageQueue, PostedMessagesArriveInOrderAndQuitEndsTheLoop) {
  Probe p;
  p.messages.clear();
  PostMessage(p.hwnd, WM_USER + 1, 0, 0);
  PostMessage(p.hwnd, WM_USER + 2, 0, 0);
  EXPECT_TRUE(p.messages.empty());
  EXPECT_FALSE(user::QuitRequested());
  PostQuitMessage(3);
  EXPECT_EQ(user::DispatchPostedMessages(), 2);
  EXPECT_EQ(p.messages, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
  EXPECT_TRUE(user::QuitRequested());
  EXPECT_EQ(user::QuitCode(), 3);
  user::ClearQuitRequest();
  EXPECT_FALSE(PostMessage(reinterpret_cast<HWND>(&p), WM_USER, 0, 0));  // not a window
}

TEST(MessageBoxes, AHandlerAnswersThemAndSeesTheirStyle) {
  std::vector<user::MessageBoxCall> calls;
  user::SetMessageBoxHandler([&](const user::MessageBoxCall& call) {
    calls.push_back(call);
    return IDCANCEL;
  });
  Probe owner;
  EXPECT_EQ(MessageBox(owner.hwnd, "Kein Timer verfügbar", "Fehler", MB_ICONEXCLAMATION), IDCANCEL);
  user::SetMessageBoxHandler(nullptr);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].owner, owner.hwnd);
  EXPECT_EQ(calls[0].text, "Kein Timer verfügbar");
  EXPECT_EQ(calls[0].caption, "Fehler");
  EXPECT_EQ(calls[0].style & MB_ICONMASK, MB_ICONEXCLAMATION);
  testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBox(nullptr, "text", "caption", MB_OK), IDOK);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "caption: text\n");
}

}  // namespace
