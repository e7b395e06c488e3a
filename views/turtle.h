// TDSTurtle: the drawing surface of one paint pass. It draws into a white
// off-screen bitmap over the target's clip box with turtle commands and two
// shape primitives, and copies the bitmap onto the target in one block
// transfer when it is destroyed.
#pragma once

#include <cstdint>

#include "platform/classlib/object.h"
#include "platform/gdi/gdi.h"
#include "views/turtlefigure.h"

inline constexpr classlib::ClassType classTDSTurtle = 277;

class TDSTurtle : public classlib::Object {
 public:
  TDSTurtle(HDC target, bool aDeleteBitmap);
  ~TDSTurtle() override;

  [[nodiscard]] classlib::ClassType isA() const override { return classTDSTurtle; }
  [[nodiscard]] const char* className() const override { return "TDSTurtle"; }
  [[nodiscard]] classlib::HashValue hash() const override;
  [[nodiscard]] bool equals(const classlib::Object& other) const override { return &other == this; }
  void print(std::ostream& stream) const override;

  // Shapes centred on the drawing point; they leave the current point alone.
  virtual TDSTurtle& drawEllipse(std::int16_t rx, std::int16_t ry);
  virtual TDSTurtle& drawRectangle(std::int16_t w, std::int16_t h);
  virtual TDSTurtle& setHome(std::int16_t x, std::int16_t y);
  virtual TDSTurtle& home();
  virtual TDSTurtle& setHeading(std::int16_t degrees);
  virtual TDSTurtle& turn(std::int16_t degrees);
  virtual TDSTurtle& forward(std::int16_t distance);
  virtual TDSTurtle& penUp();
  virtual TDSTurtle& penDown();
  virtual TDSTurtle& setPen(std::int16_t style, std::int16_t width, COLORREF colour);
  virtual TDSTurtle& releasePen();
  virtual TDSTurtle& setBrush(COLORREF colour);
  // Whether the rectangle (target coordinates) meets the clip box.
  [[nodiscard]] virtual bool intersects(const RECT& rect) const;
  virtual TDSTurtle& releaseBrush();
  [[nodiscard]] virtual HBITMAP getBitmap() const { return bitmap; }

  TDSTurtle& reset();

  // Paints a recorded figure centred on (x, y) and leaves the turtle as
  // drawing it would have. False, painting nothing, while a pen of the
  // turtle's own is selected: figures are recorded with the default pen.
  bool paintFigure(const TDSTurtleFigure& figure, std::int16_t x, std::int16_t y);

  // What the next command starts from.
  struct State {
    std::int16_t heading, posX, posY, homeX, homeY;
    bool penIsDown, ownsPen, ownsBrush;
    COLORREF brushColour;  // of the turtle's own brush
    bool operator==(const State&) const = default;
  };
  [[nodiscard]] State state() const;

  [[nodiscard]] std::int16_t getHeading() const { return heading; }
  [[nodiscard]] std::int16_t getPosX() const { return posX; }
  [[nodiscard]] std::int16_t getPosY() const { return posY; }

 private:
  // The current point in bitmap coordinates.
  [[nodiscard]] int drawingX() const { return homeX - clipLeft + posX; }
  [[nodiscard]] int drawingY() const { return homeY - clipTop + posY; }
  void releaseOwnPen();
  void releaseOwnBrush();

  std::int16_t heading = 0;
  std::int16_t posX = 0;
  std::int16_t posY = 0;
  std::int16_t clipLeft = 0;
  std::int16_t clipTop = 0;
  std::int16_t clipWidth = 0;
  std::int16_t clipHeight = 0;
  std::int16_t homeX = 0;
  std::int16_t homeY = 0;
  bool penIsDown = false;
  bool ownsPen = false;
  bool ownsBrush = false;
  bool deleteBitmap;
  COLORREF brushColour = 0;
  HDC targetDC;
  HDC memoryDC = nullptr;
  HPEN savedPen = nullptr;
  HBRUSH savedBrush = nullptr;
  HBITMAP bitmap = nullptr;
  HBITMAP savedBitmap = nullptr;
};
