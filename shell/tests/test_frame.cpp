// The frame, its menu and its four children as the program starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/user/window.h"
#include "shell/resources.h"
#include "shell/tests/formix_fixture.h"

namespace {

using shelltest::FormixTest;

std::string windowText(HWND window) {
  char text[128] = {};
  GetWindowText(window, text, sizeof text);
  return text;
}

struct Entry {
  std::string text;
  UINT id;
  bool operator==(const Entry&) const = default;
};

std::vector<Entry> entriesOf(HMENU menu) {
  std::vector<Entry> entries;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    char text[64] = {};
    GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    entries.push_back({text, GetMenuItemID(menu, i)});
  }
  return entries;
}

// The program's own items are all enabled and unchecked.
void expectPlain(HMENU menu, int count) {
  for (int i = 0; i < count; ++i)
    EXPECT_EQ(GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & (MF_GRAYED | MF_CHECKED),
              0u)
        << i;
}

TEST_F(FormixTest, TheFrameCarriesItsCaptionMenuAndIcon) {
  EXPECT_EQ(windowText(frameWindow()), "Vazuzo ro Redi");
  EXPECT_STREQ(formix.Name.c_str(), "DSFormix");
  const HMENU bar = GetMenu(frameWindow());
  ASSERT_EQ(GetMenuItemCount(bar), 2);
  char popup[32] = {};
  GetMenuString(bar, 0, popup, sizeof popup, MF_BYPOSITION);
  EXPECT_STREQ(popup, "&Animation");
  GetMenuString(bar, 1, popup, sizeof popup, MF_BYPOSITION);
  EXPECT_STREQ(popup, "&Fenster");
  EXPECT_EQ(entriesOf(GetSubMenu(bar, 0)),
            (std::vector<Entry>{{"St&art", 201}, {"&Pause", 202}, {"St&op", 203}}));
  expectPlain(GetSubMenu(bar, 0), 3);
  // The window menu lists the four children below its own three items.
  const std::vector<Entry> windows = entriesOf(GetSubMenu(bar, 1));
  ASSERT_EQ(windows.size(), 8u);
  EXPECT_EQ(std::vector<Entry>(windows.begin(), windows.begin() + 3),
            (std::vector<Entry>{{"&Cascade", 24337}, {"&Tile", 24336}, {"Arrange &Icons", 24335}}));
  expectPlain(GetSubMenu(bar, 1), 3);
  EXPECT_EQ(windows[4].text, "&1 Steuerung");
  EXPECT_EQ(windows[5].text, "&2 Parameter");
  EXPECT_EQ(windows[6].text, "&3 Parameter");
  EXPECT_EQ(windows[7].text, "&4 Ameisenstaat");
  const user::Window* window = user::Find(frameWindow());
  ASSERT_NE(window->icon, nullptr);
  EXPECT_EQ(window->icon, LoadIcon(nullptr, antIconName));
}

struct ChildCase {
  const char* caption;
  RECT placement;
  POINT minimum;
};

TEST_F(FormixTest, FourChildrenInOrderWithPlacementMinimumSizeAndNoClose) {
  const std::vector<HWND> children{control(), antParameters(), colonyParameters(), colony()};
  const ChildCase cases[] = {{"Steuerung", {0, 0, 200, 300}, {200, 300}},
                             {"Parameter", {80, 80, 290, 525}, {210, 445}},
                             {"Parameter", {40, 40, 250, 370}, {210, 330}},
                             {"Ameisenstaat", {200, 0, 700, 500}, {500, 500}}};
  const HWND client = frame().ClientWnd->HWindow;
  for (std::size_t i = 0; i < children.size(); ++i) {
    SCOPED_TRACE(i);
    const HWND child = children[i];
    ASSERT_TRUE(IsWindow(child));
    EXPECT_EQ(GetParent(child), client);
    EXPECT_EQ(windowText(child), cases[i].caption);
    RECT r;
    GetWindowRect(child, &r);
    EXPECT_EQ(r.left, cases[i].placement.left);
    EXPECT_EQ(r.top, cases[i].placement.top);
    EXPECT_EQ(r.right, cases[i].placement.right);
    EXPECT_EQ(r.bottom, cases[i].placement.bottom);
    const POINT minimum = user::MinTrackSize(child);
    EXPECT_EQ(minimum.x, cases[i].minimum.x);
    EXPECT_EQ(minimum.y, cases[i].minimum.y);
    EXPECT_NE(GetMenuState(GetSystemMenu(child, FALSE), SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED, 0u);
    // The greyed Close really cannot close the child.
    SendMessage(child, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(IsWindow(child));
  }
  // Made in this order: the colony window, the last, is the active one.
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)), colony());
}

struct ControlCase {
  int id;
  const char* text;
  RECT placement;
};

TEST_F(FormixTest, TheControlWindowHoldsItsButtonsAndTheTimeLine) {
  const ControlCase cases[] = {{101, "Start", {25, 20, 165, 50}},
                               {102, "Pause", {25, 70, 165, 100}},
                               {103, "Stop", {25, 120, 165, 150}},
                               {105, "Zeit:", {25, 170, 165, 200}},
                               {104, "Takt...", {25, 220, 165, 250}}};
  for (const ControlCase& c : cases) {
    SCOPED_TRACE(c.text);
    const HWND item = GetDlgItem(control(), c.id);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(windowText(item), c.text);
    RECT r;
    GetWindowRect(item, &r);
    EXPECT_EQ(r.left, c.placement.left);
    EXPECT_EQ(r.top, c.placement.top);
    EXPECT_EQ(r.right, c.placement.right);
    EXPECT_EQ(r.bottom, c.placement.bottom);
    const user::Window* window = user::Find(item);
    EXPECT_TRUE(window->visible());
    EXPECT_EQ(window->className, c.id == 105 ? "STATIC" : "BUTTON");
    EXPECT_EQ(window->style & 0x0F, c.id == 105 ? SS_LEFT : BS_PUSHBUTTON);  // no default button
  }
}

}  // namespace
