#pragma once
// TButton: a push button control; its clicks reach the parent as WM_COMMAND
// notifications with its id (see TWindow::RespondToChild).

#include "platform/owl/window.h"

class TButton : public TWindow {
 public:
  TButton(TWindow* parent, int id, const char* text, int x, int y, int w, int h, bool isDefault,
          TModule* module = nullptr);
  [[nodiscard]] const char* className() const override { return "TButton"; }
  BOOL Create() override { return CreateControl("BUTTON"); }
  [[nodiscard]] const char* GetClassName() override { return "BUTTON"; }
};
