// TDSAnimationWindow: a child window that owns a list of animations and keeps
// the screen in step with them. Damage boxes collect in the box around them,
// painted at once, or once when the outermost batch (beginUpdate ... endUpdate)
// closes; a paint draws every animation meeting the clip box into a turtle
// bitmap that reaches the screen in one block transfer.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/classlib/array.h"
#include "platform/owl/window.h"
#include "views/animationgrid.h"

class TDSAnimation;
struct TDSFigureCaches;

class TDSAnimationWindow : public TWindow {
 public:
  TDSAnimationWindow(TWindow* parent, const char* caption);
  ~TDSAnimationWindow() override;

  void Paint(HDC dc, PAINTSTRUCT& paint) override;

  virtual void beginUpdate();
  virtual void endUpdate();
  // The window takes the animation and damages its box.
  virtual void addAnimation(TDSAnimation* animation);
  // Deletes every animation; reports no damage and repaints nothing.
  virtual void removeAllAnimations();
  virtual void invalidateArea(const RECT& rect);
  virtual void repaintInvalidArea();

  // An animation of this window moved, turned or changed its figure otherwise.
  void animationChanged(const TDSAnimation& animation);

  // While drawing is off the window collects no damage and paints nothing; the
  // animations still follow the model, if lazily. Turning it on brings them up
  // to date and repaints the whole window, so the picture is then the one it
  // would have been.
  void setDrawing(bool on);
  [[nodiscard]] bool isDrawing() const { return drawing; }

  // At a timer period of 0 ms the run changes the window thousands of times a
  // second, more often than any screen shows: then the damage is painted when
  // the window is next shown, once per display refresh, instead of at once
  // (platform/user/paintwhenshown.h). Turning it off paints what waits.
  void setPaintWhenShown(bool on);

  // The window's point (in the coordinates the animations have) shown at the
  // client area's top left corner; (0, 0) unless set. Set before the run:
  // the window shows another part of the plane, and repaints.
  void setViewOrigin(POINT origin);

  // Whether each ant is drawn in the colour of its state (antStateColour)
  // instead of black; off unless set.
  void setColoursByState(bool on) { coloursByState = on; }
  [[nodiscard]] bool showsStateColours() const { return coloursByState; }

  [[nodiscard]] const classlib::Array& getAnimations() const { return *animations; }
  // The figures the window's animations have recorded, kept as long as the window.
  [[nodiscard]] TDSFigureCaches& figureCaches() { return *figures; }
  [[nodiscard]] std::int16_t getUpdateDepth() const { return updateDepth; }

 private:
  // Paints the damage collected, at once or when the window is next shown.
  void paintDamage();
  void paintDamageNow();
  void repaintAll();
  void place(const TDSAnimation& animation, int index);
  // The part of the plane the client area shows.
  [[nodiscard]] RECT shownArea() const;

  std::unique_ptr<classlib::Array> animations;
  std::int16_t updateDepth = 0;
  bool drawing = true;
  bool paintWhenShown = false;
  RECT damage{};  // the box around the damage not painted yet, in client pixels
  POINT viewOrigin{0, 0};
  bool coloursByState = false;
  // Where each animation is, so that a paint pass need not look at every one.
  AnimationGrid grid;
  std::unordered_map<const TDSAnimation*, int> drawingIndex;
  std::unique_ptr<TDSFigureCaches> figures;
};
