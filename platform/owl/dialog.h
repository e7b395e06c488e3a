#pragma once
// TDialog: a modal dialog with OK and Cancel; TInputDialog: a caption, a prompt
// and one edit field, whose text is written to the caller's buffer on OK only.
// Run either through TModule::ExecDialog. A presentation shows the dialog;
// headless, user::SetModalDialogHandler answers it (else it ends with IDCANCEL).

#include <string>

#include "platform/owl/window.h"

class TDialog : public TWindow {
 public:
  TDialog(TWindow* parent, const char* caption, TModule* module = nullptr);
  [[nodiscard]] const char* className() const override { return "TDialog"; }
  [[nodiscard]] const char* GetClassName() override { return "OWLDialog"; }

  // Creates the dialog window, runs it modally and destroys it; answers the
  // result of EndDialog, or -1 when the window could not be made.
  virtual int Execute();
  // IDOK: ends the dialog with IDOK when CanClose allows it, after TransferData.
  virtual void Ok(TMessage& message);
  // IDCANCEL and a close from the system menu: ends it with IDCANCEL.
  virtual void Cancel(TMessage& message);
  // Copies what the user entered to where the caller wants it; OK only.
  virtual void TransferData() {}

 private:
  void WMClose(TMessage& message);
};

class TInputDialog : public TDialog {
 public:
  static constexpr int ID_PROMPT = 4091;
  static constexpr int ID_INPUT = 4090;

  // The edit field starts with the buffer's text and takes at most
  // bufferSize - 1 characters.
  TInputDialog(TWindow* parent, const char* caption, const char* prompt, char* buffer,
               int bufferSize, TModule* module = nullptr);
  [[nodiscard]] const char* className() const override { return "TInputDialog"; }

  void SetupWindow() override;
  void TransferData() override;

  std::string Prompt;
  char* Buffer;
  int BufferSize;
};
