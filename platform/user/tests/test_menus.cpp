#include <gtest/gtest.h>

#include "platform/user/menu.h"
#include "platform/user/tests/probe.h"
#include "platform/user/window.h"

namespace {

std::string itemText(HMENU menu, UINT item, UINT flags) {
  char text[32];
  GetMenuString(menu, item, text, sizeof text, flags);
  return text;
}

TEST(Menus, AResourceLoadsAsAFreshMenuBarWithItsPopups) {
  RegisterMenuResource("TestMenu",
                       {Popup("&Animation", {MenuItem("St&art", 201), MenuItem("&Pause", 202)}),
                        Popup("&Fenster", {MenuItem("&Cascade", 24337)})});
  EXPECT_EQ(LoadMenu(nullptr, "NoSuchMenu"), nullptr);
  HMENU bar = LoadMenu(nullptr, "TestMenu");
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(GetMenuItemCount(bar), 2);
  EXPECT_EQ(GetMenuItemID(bar, 0), 0xFFFFFFFFu);
  EXPECT_EQ(itemText(bar, 1, MF_BYPOSITION), "&Fenster");
  HMENU animation = GetSubMenu(bar, 0);
  ASSERT_EQ(GetMenuItemCount(animation), 2);
  EXPECT_EQ(GetMenuItemID(animation, 1), 202u);
  EXPECT_EQ(itemText(bar, 201, MF_BYCOMMAND), "St&art");  // found inside the popups
  EXPECT_EQ(GetMenuState(bar, 24337, MF_BYCOMMAND), MF_ENABLED);
  HMENU other = LoadMenu(nullptr, "TestMenu");
  EXPECT_NE(other, bar);
  DestroyMenu(other);
  DestroyMenu(bar);
}

TEST(Menus, EnableMenuItemAnswersThePreviousStateOrMinusOne) {
  Probe p;
  HMENU system = GetSystemMenu(p.hwnd, FALSE);
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(GetSystemMenu(p.hwnd, FALSE), system);  // the window's own copy
  EXPECT_EQ(itemText(system, SC_CLOSE, MF_BYCOMMAND), "&Close");
  EXPECT_EQ(EnableMenuItem(system, SC_CLOSE, MF_GRAYED), static_cast<int>(MF_ENABLED));
  EXPECT_EQ(EnableMenuItem(system, SC_CLOSE, MF_GRAYED), static_cast<int>(MF_GRAYED));
  EXPECT_EQ(GetMenuState(system, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
  EXPECT_EQ(EnableMenuItem(system, 4711, MF_GRAYED), -1);
  EXPECT_EQ(GetSystemMenu(p.hwnd, TRUE), nullptr);  // back to the standard one
  EXPECT_EQ(GetMenuState(GetSystemMenu(p.hwnd, FALSE), SC_CLOSE, MF_BYCOMMAND), MF_ENABLED);
}

TEST(Resources, IconsLoadByNameWithTheirPicture) {
  RegisterIconResource("TestIcon", gdi::Image(gdi::Size{64, 64}, gdi::whitePixel));
  HICON icon = LoadIcon(nullptr, "TestIcon");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(IconPicture(icon)->size(), (gdi::Size{64, 64}));
  EXPECT_EQ(LoadIcon(nullptr, "Unknown"), nullptr);
  // Registered again, the name keeps its handle and shows the new picture.
  RegisterIconResource("TestIcon", gdi::Image(gdi::Size{32, 32}, gdi::blackPixel));
  EXPECT_EQ(LoadIcon(nullptr, "TestIcon"), icon);
  EXPECT_EQ(IconPicture(icon)->size(), (gdi::Size{32, 32}));
  EXPECT_EQ(IconPicture(nullptr), nullptr);
}

}  // namespace
