#pragma once

namespace dos {

// A device that plays input of its own (a simulated swipe) can hold back the
// keyboard until it has finished, as a user who acts first and presses a key
// afterwards. The console asks the gate before it reports a waiting key and
// tells it whenever keyboard input has been taken.
class KeyboardGate {
 public:
  [[nodiscard]] virtual bool holdsKeys() const = 0;
  virtual void keysTaken() = 0;

 protected:
  ~KeyboardGate() = default;
};

// nullptr removes the gate. The caller keeps the gate alive while installed.
void setKeyboardGate(KeyboardGate* gate);

}  // namespace dos
