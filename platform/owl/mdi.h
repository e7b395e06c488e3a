#pragma once
// TMDIFrame: a main window with an MDI client. Window objects whose parent is
// the frame become MDI children of its client; the popup of the menu bar at
// ChildMenuPos lists the open children below its own items. The commands
// CM_ARRANGEICONS, CM_TILECHILDREN and CM_CASCADECHILDREN arrange them.

#include "platform/owl/window.h"

inline constexpr int CM_ARRANGEICONS = 24335;
inline constexpr int CM_TILECHILDREN = 24336;
inline constexpr int CM_CASCADECHILDREN = 24337;
// Command id of the first child's entry in the window menu.
inline constexpr UINT IDW_FIRSTMDICHILD = 0xFF00;

class TMDIClient : public TWindow {
 public:
  explicit TMDIClient(TWindow* frame);
  [[nodiscard]] const char* className() const override { return "TMDIClient"; }
  BOOL Create() override;
  [[nodiscard]] const char* GetClassName() override { return "MDICLIENT"; }
};

class TMDIFrame : public TWindow {
 public:
  // The menu bar is the menu resource of that name.
  TMDIFrame(const char* title, const char* menuName, TModule* module = nullptr);
  [[nodiscard]] const char* className() const override { return "TMDIFrame"; }

  void SetupWindow() override;
  [[nodiscard]] const char* GetClassName() override { return "OWLMDIFrame"; }
  void DefWndProc(TMessage& message) override;
  void DefCommandProc(TMessage& message) override;
  [[nodiscard]] HWND ChildParentHandle() const override;
  [[nodiscard]] bool IsMDIFrame() const override { return true; }
  [[nodiscard]] TMDIClient* GetClient() const { return ClientWnd; }

  virtual void ArrangeIcons();
  virtual void TileChildren();
  virtual void CascadeChildren();

  int ChildMenuPos = 0;             // position of the window menu in the menu bar
  TMDIClient* ClientWnd = nullptr;  // a child object, made at set-up
};
