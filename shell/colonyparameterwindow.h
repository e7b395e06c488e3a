// TDSColonyParameterWindow: the child "Parameter" that shows the four numbers a
// colony is built from; a transfer acts from the next Start.
#pragma once

#include "platform/owl/window.h"

class TDSColonyParameterWindow : public TWindow {
 public:
  static constexpr int transferId = 105;
  static constexpr int width = 210;
  static constexpr int height = 330;

  explicit TDSColonyParameterWindow(TWindow* parent);

  [[nodiscard]] const char* className() const override { return "TDSColonyParameterWindow"; }
  void SetupWindow() override;

 private:
  void fillFields();
  void Transfer(TMessage& message);
  void WMGetMinMaxInfo(TMessage& message);
};
