#include <gtest/gtest.h>

#include "platform/user/tests/menu_entries.h"
#include "platform/user/tests/probe.h"
#include "platform/user/window.h"

namespace {

// A frame with the menu "&Animation", "&Fenster" and an MDI client that lists
// its children in "&Fenster".
struct Mdi : testing::Test {
  Mdi() {
    RegisterMenuResource("MdiTestMenu",
                         {Popup("&Animation", {MenuItem("St&art", 201)}),
                          Popup("&Fenster", {MenuItem("&Cascade", 24337), MenuItem("&Tile", 24336),
                                             MenuItem("Arrange &Icons", 24335)})});
    frame = std::make_unique<Probe>(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, 0, 800, 600);
    SetMenu(frame->hwnd, LoadMenu(nullptr, "MdiTestMenu"));
    CLIENTCREATESTRUCT params{GetSubMenu(GetMenu(frame->hwnd), 1), 1000};
    RECT area;
    GetClientRect(frame->hwnd, &area);
    client = CreateWindow("MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, area.right,
                          area.bottom, frame->hwnd, nullptr, nullptr, &params);
  }
  HWND child(const char* caption, int x, int y, int w, int h) {
    HWND hwnd =
        CreateWindow("STATIC", caption, WS_MDICHILD, x, y, w, h, client, nullptr, nullptr, nullptr);
    return hwnd;
  }
  HMENU windowMenu() { return GetSubMenu(GetMenu(frame->hwnd), 1); }
  std::unique_ptr<Probe> frame;
  HWND client = nullptr;
};

TEST_F(Mdi, TheWindowMenuListsTheChildrenBelowItsItems) {
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(GetMenuItemCount(windowMenu()), 3);
  HWND control = child("Steuerung", 0, 0, 200, 300);
  child("Parameter", 80, 80, 210, 445);
  HWND colony = child("Ameisenstaat", 200, 0, 500, 500);
  EXPECT_EQ(menuEntries(windowMenu()),
            (std::vector<std::string>{"&Cascade", "&Tile", "Arrange &Icons", "", "&1 Steuerung",
                                      "&2 Parameter", "&3 Ameisenstaat"}));
  EXPECT_EQ(GetMenuItemID(windowMenu(), 4), 1000u);
  // The one made last is active and in front.
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)), colony);
  EXPECT_EQ(GetMenuState(windowMenu(), 1002, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);

  SetWindowText(control, "Control");
  EXPECT_EQ(menuEntries(windowMenu())[4], "&1 Control");
  // Choosing an entry activates that child.
  DefFrameProc(frame->hwnd, client, WM_COMMAND, 1000, 0);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)), control);
  DestroyWindow(control);
  EXPECT_EQ(menuEntries(windowMenu()).size(), 6u);
  EXPECT_EQ(menuEntries(windowMenu())[4], "&1 Parameter");
}

TEST_F(Mdi, AMinimisedChildChosenFromTheWindowListComesBackRestored) {
  HWND control = child("Steuerung", 0, 0, 200, 300);
  HWND colony = child("Ameisenstaat", 200, 0, 500, 500);
  ShowWindow(control, SW_SHOWMINIMIZED);
  EXPECT_TRUE(IsIconic(control));
  DefFrameProc(frame->hwnd, client, WM_COMMAND, 1000, 0);
  EXPECT_FALSE(IsIconic(control));
  EXPECT_TRUE(IsWindowVisible(control));
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)), control);
  // One that is not minimised only comes to the front; a maximised one stays so.
  ShowWindow(colony, SW_SHOWMAXIMIZED);
  DefFrameProc(frame->hwnd, client, WM_COMMAND, 1001, 0);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)), colony);
  EXPECT_FALSE(IsIconic(colony));
  EXPECT_NE(user::Find(colony)->style & WS_MAXIMIZE, 0u);
}

TEST_F(Mdi, GreyedCloseKeepsAChildOpen) {
  HWND colony = child("Ameisenstaat", 200, 0, 500, 500);
  EnableMenuItem(GetSystemMenu(colony, FALSE), SC_CLOSE, MF_GRAYED);
  DefMDIChildProc(colony, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(IsWindow(colony));
}

TEST_F(Mdi, TileAndCascadeHeadlessKeepMinimumSizes) {
  HWND a = child("a", 0, 0, 100, 100);
  HWND b = child("b", 10, 10, 100, 100);
  RECT area;
  GetClientRect(client, &area);
  SendMessage(client, WM_MDITILE, 0, 0);
  RECT ra, rb;
  GetWindowRect(a, &ra);
  GetWindowRect(b, &rb);
  EXPECT_EQ(ra.left, 0);
  EXPECT_EQ(ra.right, rb.left);  // side by side
  EXPECT_EQ(rb.right, area.right);
  EXPECT_EQ(rb.bottom, area.bottom);
  SendMessage(client, WM_MDICASCADE, 0, 0);
  GetWindowRect(a, &ra);
  GetWindowRect(b, &rb);
  EXPECT_EQ(rb.left - ra.left, rb.top - ra.top);
  EXPECT_GT(rb.left, ra.left);
  EXPECT_EQ(rb.right, area.right);
}

TEST_F(Mdi, TheClientFollowsTheFramesSize) {
  MoveWindow(frame->hwnd, 0, 0, 640, 480, TRUE);
  DefFrameProc(frame->hwnd, client, WM_SIZE, 0, static_cast<LPARAM>(MAKELONG(600, 400)));
  RECT r;
  GetClientRect(client, &r);
  EXPECT_EQ(r.right, 600);
  EXPECT_EQ(r.bottom, 400);
}

}  // namespace
