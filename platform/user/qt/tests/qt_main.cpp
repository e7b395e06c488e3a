// Widget tests run with one QApplication (offscreen in CTest) and the widget
// presentation installed: link the object library user_qt_test_desktop.
#include <gtest/gtest.h>

#include <memory>

#include "platform/user/qt/desktop.h"

namespace {

class Desktop : public testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "qt_tests";
    static char* argv[] = {name, nullptr};
    desktop_ = std::make_unique<user::qt::Desktop>(argc, argv);
  }
  void TearDown() override { desktop_.reset(); }

 private:
  std::unique_ptr<user::qt::Desktop> desktop_;
};

[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new Desktop);

}  // namespace
