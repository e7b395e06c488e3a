#include "platform/dos/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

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

// A terminal that a child process reads one key from, as magcard waits at its
// closing prompt.
class TerminalKey : public ::testing::Test {
 protected:
  void SetUp() override {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(::grantpt(master_), 0);
    ASSERT_EQ(::unlockpt(master_), 0);
    terminal_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal_, 0);
  }
  void TearDown() override {
    ::close(terminal_);
    ::close(master_);
  }
  [[nodiscard]] bool raw() const {
    termios modes{};
    return ::tcgetattr(terminal_, &modes) == 0 && (modes.c_lflag & ICANON) == 0;
  }
  // The signal that ended a child waiting for a key, once the terminal was raw.
  int endWaitBy(int signalNumber) {
    const pid_t child = ::fork();
    if (child == 0) {
      const rlimit noCore{0, 0};
      ::setrlimit(RLIMIT_CORE, &noCore);
      dos::redirectInput(terminal_);
      [[maybe_unused]] const auto key = dos::readKey();
      ::_exit(0);
    }
    for (int waited = 0; !raw() && waited < 60000; waited += 5) ::usleep(5000);
    EXPECT_TRUE(raw()) << "the child makes the terminal raw";
    ::kill(child, signalNumber);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }
  int master_ = -1;
  int terminal_ = -1;
};

TEST_F(TerminalKey, EverySignalThatEndsTheWaitGivesTheTerminalItsModesBack) {
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM}) {
    EXPECT_EQ(endWaitBy(signalNumber), signalNumber) << "ended by the signal itself";
    termios modes{};
    ASSERT_EQ(::tcgetattr(terminal_, &modes), 0);
    EXPECT_EQ(modes.c_lflag & (ICANON | ECHO), tcflag_t{ICANON | ECHO}) << strsignal(signalNumber);
  }
}
