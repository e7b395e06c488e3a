// TDSAntParameterWindow: the child "Parameter" that shows the six parameters of
// the ants' behaviour as whole numbers and writes them back on "Daten übernehmen".
#pragma once

#include "platform/owl/window.h"

class TDSAntParameterWindow : public TWindow {
 public:
  static constexpr int transferId = 107;
  static constexpr int width = 210;
  static constexpr int height = 445;

  explicit TDSAntParameterWindow(TWindow* parent);

  [[nodiscard]] const char* className() const override { return "TDSAntParameterWindow"; }
  void SetupWindow() override;

 private:
  void fillFields();
  void Transfer(TMessage& message);
  void WMGetMinMaxInfo(TMessage& message);
};
