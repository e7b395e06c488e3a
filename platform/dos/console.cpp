#include "platform/dos/console.h"

#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "platform/dos/keyboard_gate.h"

namespace dos {

namespace {

std::FILE* output = stdout;
int inputFd = STDIN_FILENO;
KeyboardGate* keyboardGate = nullptr;

void noteKeysTaken() {
  if (keyboardGate != nullptr) keyboardGate->keysTaken();
}

// Counts UTF-8 characters: every byte that does not continue a sequence.
int characterCount(std::string_view text) {
  int count = 0;
  for (const char byte : text) count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  return count;
}

void pad(int blanks) {
  for (int i = 0; i < blanks; ++i) std::fputc(' ', output);
}

// One byte from the input; nothing at end of input or on a read error.
std::optional<char> readByte() {
  std::fflush(output);
  char byte = 0;
  for (;;) {
    const ssize_t got = ::read(inputFd, &byte, 1);
    if (got == 1) return byte;
    if (got < 0 && errno == EINTR) continue;
    return std::nullopt;
  }
}

// The terminal settings to restore when a signal ends the program while a
// single key is read in non-canonical mode.
struct termios savedTerminal;

// Every signal whose default action ends the program, and that can be caught.
constexpr int endingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,    SIGTRAP, SIGABRT,
                                 SIGBUS,  SIGFPE,  SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE,
                                 SIGALRM, SIGTERM, SIGXCPU, SIGVTALRM, SIGPROF, SIGSYS};

extern "C" void restoreTerminalAndDie(int signalNumber) {
  ::tcsetattr(inputFd, TCSANOW, &savedTerminal);
  // Taken back to the default by SA_RESETHAND: raised again once this returns.
  std::raise(signalNumber);
}

// Restores the terminal on any signal that would end the program while the
// terminal is raw, and puts the previous handlers back afterwards.
class TerminalGuard {
 public:
  TerminalGuard() {
    struct sigaction restore {};
    restore.sa_handler = restoreTerminalAndDie;
    restore.sa_flags = static_cast<int>(SA_RESETHAND | SA_NODEFER);
    sigemptyset(&restore.sa_mask);
    for (std::size_t i = 0; i < std::size(endingSignals); ++i) {
      ::sigaction(endingSignals[i], nullptr, &previous_[i]);
      // One that is ignored stays ignored: it ends nothing.
      if (previous_[i].sa_handler != SIG_IGN) ::sigaction(endingSignals[i], &restore, nullptr);
    }
  }
  ~TerminalGuard() {
    for (std::size_t i = 0; i < std::size(endingSignals); ++i)
      ::sigaction(endingSignals[i], &previous_[i], nullptr);
  }
  TerminalGuard(const TerminalGuard&) = delete;
  TerminalGuard& operator=(const TerminalGuard&) = delete;

 private:
  struct sigaction previous_[std::size(endingSignals)]{};
};

std::optional<char> readRawKey() {
  if (::tcgetattr(inputFd, &savedTerminal) != 0) return readByte();
  struct termios raw = savedTerminal;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  const TerminalGuard guard;
  ::tcsetattr(inputFd, TCSANOW, &raw);
  const auto key = readByte();
  ::tcsetattr(inputFd, TCSANOW, &savedTerminal);
  return key;
}

}  // namespace

void setKeyboardGate(KeyboardGate* gate) { keyboardGate = gate; }

void clearScreen() {
  if (::isatty(::fileno(output)))
    std::fputs("\x1b[H\x1b[2J", output);
  else
    std::fputc('\n', output);
}

void writeText(std::string_view text, int width) {
  pad(width - characterCount(text));
  std::fwrite(text.data(), 1, text.size(), output);
}

void writeInt(long value, int width) { std::fprintf(output, "%*ld", width, value); }

void writeChar(char c) { std::fputc(c, output); }

void endLine() { std::fputc('\n', output); }

bool flushOutput(std::string& error) {
  if (std::fflush(output) == 0 && !std::ferror(output)) return true;
  error = std::strerror(errno);
  return false;
}

bool readLine(std::string& line) {
  line.clear();
  bool gotAny = false;
  while (const auto byte = readByte()) {
    gotAny = true;
    if (*byte == '\n') break;
    line += *byte;
  }
  noteKeysTaken();
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return gotAny;
}

bool skipLine() {
  std::string ignored;
  return readLine(ignored);
}

bool keyPressed() {
  if (keyboardGate != nullptr && keyboardGate->holdsKeys()) return false;
  std::fflush(output);
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(inputFd, &readable);
  struct timeval noWait = {0, 0};
  // A descriptor at end of input also selects as readable; a failing one is
  // taken as ready too, so that the next read reports it and no wait loops.
  return ::select(inputFd + 1, &readable, nullptr, nullptr, &noWait) != 0;
}

std::optional<char> readKey() {
  const auto key = ::isatty(inputFd) ? readRawKey() : readByte();
  noteKeysTaken();
  return key;
}

char upCase(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

void redirectOutput(std::FILE* newOutput) { output = newOutput; }
void redirectInput(int fd) { inputFd = fd; }

}  // namespace dos
