// The two parameter windows: layout, the values they show, and the transfer
// into the model with its 16-bit readings and display factors.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kernel/dspoint.h"
#include "platform/owl/window.h"
#include "platform/user/window.h"
#include "shell/parameterfields.h"
#include "shell/tests/formix_fixture.h"
#include "views/sim.h"

namespace {

using shelltest::FormixTest;
using shelltest::itemText;
using shelltest::press;

struct Placement {
  const char* className;
  const char* text;
  int id, x, y, w, h;
};

void expectControls(HWND window, const std::vector<Placement>& expected) {
  const user::Window* parent = user::Find(window);
  ASSERT_EQ(parent->children.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Placement& e = expected[i];
    SCOPED_TRACE(e.text);
    const user::Window* child = user::Find(parent->children[i]);
    EXPECT_EQ(child->className, e.className);
    if (e.className != std::string("EDIT")) {
      EXPECT_EQ(child->text, e.text);
    }
    EXPECT_EQ(child->id, e.id);
    EXPECT_EQ(child->placement, gdi::Rect::sized(e.x, e.y, e.w, e.h));
    EXPECT_TRUE(child->visible());
    if (e.className == std::string("EDIT")) {
      EXPECT_NE(child->style & WS_BORDER, 0u);
      EXPECT_EQ(child->style & (ES_AUTOHSCROLL | ES_MULTILINE | WS_TABSTOP), 0u);
    }
    if (e.className == std::string("BUTTON")) {
      EXPECT_EQ(child->style & 0x0F, BS_DEFPUSHBUTTON);
    }
  }
}

// The system font measures cw = 7 and h = 16.
TEST_F(FormixTest, TheAntParameterWindowLaysOutItsFieldsInFontUnits) {
  expectControls(antParameters(), {{"STATIC", "Geruch schlechtes Futter", 0, 21, 16, 161, 16},
                                   {"EDIT", "", 101, 21, 32, 161, 24},
                                   {"STATIC", "Geruch gutes Futter", 0, 21, 72, 161, 16},
                                   {"EDIT", "", 102, 21, 88, 161, 24},
                                   {"STATIC", "Max. Richtungswechsel", 0, 21, 128, 161, 16},
                                   {"EDIT", "", 103, 21, 144, 161, 24},
                                   {"STATIC", "Laufbreite", 0, 21, 184, 161, 16},
                                   {"EDIT", "", 104, 21, 200, 161, 24},
                                   {"STATIC", "Richtungswechsel", 0, 21, 240, 161, 16},
                                   {"EDIT", "", 105, 21, 256, 161, 24},
                                   {"STATIC", "Suchintensität", 0, 21, 296, 161, 16},
                                   {"EDIT", "", 106, 21, 312, 161, 24},
                                   {"BUTTON", "Daten übernehmen", 107, 35, 360, 133, 32}});
}

TEST_F(FormixTest, TheColonyParameterWindowLaysOutItsFieldsInFontUnits) {
  expectControls(colonyParameters(), {{"STATIC", "Verzögerung", 0, 21, 16, 161, 16},
                                      {"EDIT", "", 102, 21, 32, 161, 24},
                                      {"STATIC", "Anzahl Ameisen", 0, 21, 72, 161, 16},
                                      {"EDIT", "", 101, 21, 88, 161, 24},
                                      {"STATIC", "Anzahl gutes Futter", 0, 21, 128, 161, 16},
                                      {"EDIT", "", 104, 21, 144, 161, 24},
                                      {"STATIC", "Anzahl schlechtes Futter", 0, 21, 184, 161, 16},
                                      {"EDIT", "", 103, 21, 200, 161, 24},
                                      {"BUTTON", "Daten übernehmen", 105, 35, 248, 133, 32}});
}

// With a line height that is not even, every ⌊factor · h⌋ truncates.
TEST(ParameterControls, RowsAreTruncatedProductsOfTheLineHeight) {
  TWindow window(nullptr, "Parameter");
  window.Attr.Style = WS_POPUP;
  ASSERT_TRUE(window.Create());
  const ParameterField fields[] = {{"a", 101}, {"b", 102}, {"c", 103}, {"d", 104}};
  createParameterControls(window.HWindow, ParameterLayout{8, 15}, fields, 105);
  expectControls(window.HWindow, {{"STATIC", "a", 0, 24, 15, 184, 15},
                                  {"EDIT", "", 101, 24, 30, 184, 22},
                                  {"STATIC", "b", 0, 24, 67, 184, 15},
                                  {"EDIT", "", 102, 24, 82, 184, 22},
                                  {"STATIC", "c", 0, 24, 120, 184, 15},
                                  {"EDIT", "", 103, 24, 135, 184, 22},
                                  {"STATIC", "d", 0, 24, 172, 184, 15},
                                  {"EDIT", "", 104, 24, 187, 184, 22},
                                  {"BUTTON", "Daten übernehmen", 105, 40, 232, 152, 30}});
  DestroyWindow(window.HWindow);
}

TEST_F(FormixTest, TheFieldsStartWithTheDefaultsTimesTheirFactors) {
  const std::vector<std::string> ant{"80", "120", "30", "12", "37", "14"};
  for (int id = 101; id <= 106; ++id)
    EXPECT_EQ(itemText(antParameters(), id), ant[static_cast<std::size_t>(id - 101)]) << id;
  EXPECT_EQ(itemText(colonyParameters(), 102), "1");
  EXPECT_EQ(itemText(colonyParameters(), 101), "2");
  EXPECT_EQ(itemText(colonyParameters(), 104), "10");
  EXPECT_EQ(itemText(colonyParameters(), 103), "20");
}

TEST_F(FormixTest, AnUnchangedAntTransferOnlyCutsTheWalkWidth) {
  const double maxTurn = maxDirectionChange;
  press(antParameters(), 107);
  EXPECT_EQ(badFoodSmell, 0.08);
  EXPECT_EQ(goodFoodSmell, 0.12);
  EXPECT_DOUBLE_EQ(maxDirectionChange, maxTurn);
  EXPECT_EQ(walkWidth, 0.012);
  EXPECT_EQ(directionChange, 0.37);
  EXPECT_EQ(searchIntensity, 0.14);
}

struct EntryCase {
  int id;
  const char* text;
  const double* parameter;
  double expected;
};

TEST_F(FormixTest, AntEntriesAreReadUnsignedAndDividedByTheirFactors) {
  const EntryCase cases[] = {
      {103, "45", &maxDirectionChange, 45.0 * 2.0 * pi / 360.0},
      {106, "", &searchIntensity, 0.0},
      {105, "-1", &directionChange, 655.35},
      {101, "abc", &badFoodSmell, 0.0},
      {102, "  250", &goodFoodSmell, 0.25},
      {104, "32767", &walkWidth, 32.767},
      {106, "40000", &searchIntensity, 0.0},  // beyond the signed range: not a number
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.text);
    SetDlgItemText(antParameters(), c.id, c.text);
    press(antParameters(), 107);
    EXPECT_EQ(*c.parameter, c.expected);
  }
  EXPECT_DOUBLE_EQ(maxDirectionChange, pi / 4);
}

TEST_F(FormixTest, ColonyEntriesReadTheDelayUnsignedAndTheCountsSigned) {
  SetDlgItemText(colonyParameters(), 102, "-1");
  SetDlgItemText(colonyParameters(), 101, "-5");
  SetDlgItemText(colonyParameters(), 104, "32767");
  SetDlgItemText(colonyParameters(), 103, "x");
  press(colonyParameters(), 105);
  EXPECT_EQ(antStartDelay, 65535.0);
  EXPECT_EQ(numberOfAnts, -5);
  EXPECT_EQ(numberOfGoodFood, 32767);
  EXPECT_EQ(numberOfBadFood, 0);
}

TEST_F(FormixTest, TheButtonsCommandIdTransfersAndNoOtherCommand) {
  SetDlgItemText(antParameters(), 101, "500");
  SendMessage(antParameters(), WM_COMMAND, MAKEWPARAM(101, EN_CHANGE),
              reinterpret_cast<LPARAM>(GetDlgItem(antParameters(), 101)));
  SendMessage(antParameters(), WM_COMMAND, 105, 0);
  EXPECT_EQ(badFoodSmell, 0.08);
  press(antParameters(), 107);
  EXPECT_EQ(badFoodSmell, 0.5);
  SetDlgItemText(antParameters(), 101, "250");
  SendMessage(antParameters(), WM_COMMAND, 107, 0);  // the id, without the button's handle
  EXPECT_EQ(badFoodSmell, 0.25);
  SetDlgItemText(colonyParameters(), 101, "9");
  SendMessage(colonyParameters(), WM_COMMAND, 105, 0);
  EXPECT_EQ(numberOfAnts, 9);
}

TEST_F(FormixTest, AntCountsChangedDuringARunWaitForTheNextStart) {
  command(201);
  SetDlgItemText(colonyParameters(), 101, "7");
  press(colonyParameters(), 105);
  EXPECT_EQ(TheAntColony->simulatedObjects->itemsInContainer(), 2u);
  command(203);
  command(201);
  EXPECT_EQ(TheAntColony->simulatedObjects->itemsInContainer(), 7u);
}

struct ShownCase {
  double value;
  std::int16_t shown;
};

TEST(ShownValue, TruncatesTowardZeroAndKeepsTheLowSixteenBits) {
  const ShownCase cases[] = {{12.5, 12},        {-1.7, -1},    {-0.5, 0},        {32767.9, 32767},
                             {32768.0, -32768}, {65535.0, -1}, {65536.0, 0},     {65537.2, 1},
                             {-32769.0, 32767}, {1e18, 0},     {std::nan(""), 0}};
  for (const ShownCase& c : cases) EXPECT_EQ(shownValue(c.value), c.shown) << c.value;
}

}  // namespace
