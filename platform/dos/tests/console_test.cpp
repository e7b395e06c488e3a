#include "platform/dos/console.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/dos/keyboard_gate.h"
#include "testing/console_session.h"

namespace {

// Captures what the console writes.
class ConsoleOutput : public ::testing::Test {
 protected:
  std::string written() { return console_.written(); }

 private:
  test_support::ConsoleSession console_;
};

TEST_F(ConsoleOutput, WritesRightAlignedFieldsCountingUtf8Characters) {
  dos::writeText("ab", 5);
  dos::writeText("drücken", 8);
  dos::writeText("lang", 2);
  dos::writeInt(7, 5);
  dos::writeInt(-12);
  dos::writeChar('x');
  dos::endLine();
  EXPECT_EQ(written(), "   ab drückenlang    7-12x\n");
}

TEST_F(ConsoleOutput, ClearingAFileWritesOneLineEnd) {
  dos::writeText("Zeile");
  dos::clearScreen();
  EXPECT_EQ(written(), "Zeile\n");
}

// Feeds the console's input from a pipe that is closed after `text`.
class ConsoleInput : public ::testing::Test {
 protected:
  void feed(const std::string& text) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ASSERT_EQ(::write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fds[1]);
    readEnd_ = fds[0];
    dos::redirectInput(readEnd_);
  }
  void TearDown() override {
    dos::redirectInput(STDIN_FILENO);
    dos::setKeyboardGate(nullptr);
    if (readEnd_ >= 0) ::close(readEnd_);
  }
  int readEnd_ = -1;
};

TEST_F(ConsoleInput, ReadsLinesAndKeysThenReportsTheEndWithoutWaiting) {
  feed("erste\r\nzweite\nx");
  std::string line;
  ASSERT_TRUE(dos::readLine(line));
  EXPECT_EQ(line, "erste");
  ASSERT_TRUE(dos::readLine(line));
  EXPECT_EQ(line, "zweite");
  EXPECT_TRUE(dos::keyPressed());
  EXPECT_EQ(dos::readKey(), 'x');
  EXPECT_TRUE(dos::keyPressed()) << "end of input must end a wait for a key";
  EXPECT_FALSE(dos::readLine(line));
  EXPECT_EQ(dos::readKey(), std::nullopt);
}

TEST_F(ConsoleInput, AnUnfinishedLastLineStillCounts) {
  feed("ohne Zeilenende");
  std::string line;
  ASSERT_TRUE(dos::readLine(line));
  EXPECT_EQ(line, "ohne Zeilenende");
  EXPECT_FALSE(dos::skipLine());
}

class HoldingGate final : public dos::KeyboardGate {
 public:
  bool holds = true;
  int taken = 0;
  bool holdsKeys() const override { return holds; }
  void keysTaken() override { ++taken; }
};

TEST_F(ConsoleInput, AGateHoldsWaitingKeysAndHearsWhenInputIsTaken) {
  feed("\nk");
  HoldingGate gate;
  dos::setKeyboardGate(&gate);
  EXPECT_FALSE(dos::keyPressed());
  gate.holds = false;
  EXPECT_TRUE(dos::keyPressed());
  EXPECT_TRUE(dos::skipLine());
  EXPECT_EQ(dos::readKey(), 'k');
  EXPECT_EQ(gate.taken, 2);
}

TEST(Console, UpCaseChangesOnlyLowerCaseLetters) {
  EXPECT_EQ(dos::upCase('e'), 'E');
  EXPECT_EQ(dos::upCase('E'), 'E');
  EXPECT_EQ(dos::upCase('\n'), '\n');
}

}  // namespace
