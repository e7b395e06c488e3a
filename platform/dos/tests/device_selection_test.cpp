#include "platform/dos/device_selection.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/dos/port_device.h"
#include "platform/dos/tests/assertion_failure.h"
#include "testing/temporary_folder.h"

namespace {

using Kind = dos::DeviceSelection::Kind;

struct SelectionCase {
  const char* name;
  const char* value;
  Kind kind;
  const char* path;
};

class DeviceSelectionValues : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(DeviceSelectionValues, NameTheBackendAndItsFile) {
  std::string error;
  const auto selection = dos::parseDeviceSelection("TEST_DEVICE", GetParam().value, error);
  ASSERT_TRUE(selection) << error;
  EXPECT_EQ(selection->kind, GetParam().kind);
  EXPECT_EQ(selection->path, GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(
    , DeviceSelectionValues,
    ::testing::Values(SelectionCase{"unset", nullptr, Kind::directPort, ""},
                      SelectionCase{"empty", "", Kind::directPort, ""},
                      SelectionCase{"port", "port", Kind::directPort, ""},
                      SelectionCase{"ppdev", "ppdev:/dev/parport1", Kind::ppdev, "/dev/parport1"},
                      SelectionCase{"sim", "sim:karte.txt", Kind::simulated, "karte.txt"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(DeviceSelection, OtherValuesAreRefusedWithTheVariableAndTheChoices) {
  for (const char* value : {"sim:", "ppdev:", "usb", "Port"}) {
    std::string error;
    EXPECT_FALSE(dos::parseDeviceSelection("TEST_DEVICE", value, error)) << value;
    EXPECT_EQ(error, std::string("TEST_DEVICE=") + value +
                         " names no device (use port, ppdev:/dev/parportN or sim:FILE)");
  }
}

TEST(DeviceSelection, OpensThePpdevOrSimulatedDeviceTheVariableNames) {
  std::string error;
  const test_support::TemporaryFolder folder;
  const std::string missing = folder.path() + "/missing/parport7";  // in a folder never made
  ::setenv("TEST_DEVICE", ("ppdev:" + missing).c_str(), 1);
  const auto never = [](const std::string&, std::string&) -> std::unique_ptr<dos::PortDevice> {
    ADD_FAILURE() << "no simulated device was asked for";
    return nullptr;
  };
  EXPECT_EQ(dos::openSelectedDevice("TEST_DEVICE", never, error), nullptr);
  EXPECT_EQ(error, "cannot open " + missing + ": No such file or directory");

  ::setenv("TEST_DEVICE", "sim:datei", 1);
  std::string askedFor;
  const auto simulated = [&](const std::string& file,
                             std::string& why) -> std::unique_ptr<dos::PortDevice> {
    askedFor = file;
    why = "simulated failure";
    return nullptr;
  };
  EXPECT_EQ(dos::openSelectedDevice("TEST_DEVICE", simulated, error), nullptr);
  EXPECT_EQ(askedFor, "datei");
  EXPECT_EQ(error, "simulated failure");
  ::unsetenv("TEST_DEVICE");
}

// Reaching the ports with no device attached is a fault of the program.
TEST(PortAccessDeathTest, WithoutADeviceEndsThroughTheAssertionRoutine) {
  dos::usePortDevice(nullptr);
  const auto failure =
      dos::tests::assertionFailure("attachedDevice != nullptr", "platform/dos/port_device.cpp");
  EXPECT_EXIT((void)dos::portIn(0x379), testing::ExitedWithCode(3), failure);
  EXPECT_EXIT(dos::portOut(0x378, 0x0F), testing::ExitedWithCode(3), failure);
}

}  // namespace
