// DSPoint: a two-dimensional point or vector with real coordinates, held in
// cartesian (x, y) or polar (angle, radius) form behind one interface, so
// either form answers both. Arithmetic yields a handle that owns a new point
// of the left operand's form.
#pragma once

#include <memory>

#include "platform/classlib/object.h"

inline constexpr classlib::ClassType classDSPoint = 271;

inline constexpr double pi = 3.141592653589793;
inline constexpr double twoPi = 6.283185307179586;

class DSPointHandle;

class DSPoint : public classlib::Object {
 public:
  using Handle = std::unique_ptr<DSPointHandle>;

  [[nodiscard]] classlib::ClassType isA() const override { return classDSPoint; }
  [[nodiscard]] const char* className() const override { return "DSPoint"; }
  [[nodiscard]] classlib::HashValue hash() const override { return 1234; }

  [[nodiscard]] virtual std::unique_ptr<DSPoint> copy() const = 0;
  [[nodiscard]] virtual double angle() const = 0;
  [[nodiscard]] virtual double radius() const = 0;
  [[nodiscard]] virtual double x() const = 0;
  [[nodiscard]] virtual double y() const = 0;
  virtual DSPoint& setPolar(double anAngle, double aRadius) = 0;
  virtual DSPoint& setXY(double anX, double aY) = 0;
  [[nodiscard]] virtual double squaredLength() const;
  [[nodiscard]] virtual double dot(const DSPoint& p) const;

  [[nodiscard]] virtual Handle operator+(const DSPoint& p) const;
  [[nodiscard]] virtual Handle operator-(const DSPoint& p) const;
  [[nodiscard]] virtual Handle operator*(const DSPoint& p) const;
  [[nodiscard]] virtual Handle operator/(const DSPoint& p) const;
  [[nodiscard]] virtual Handle operator+(double s) const;
  [[nodiscard]] virtual Handle operator-(double s) const;
  [[nodiscard]] virtual Handle operator*(double s) const;
  [[nodiscard]] virtual Handle operator/(double s) const;
  virtual DSPoint& operator+=(const DSPoint& p);
  virtual DSPoint& operator-=(const DSPoint& p);
  virtual DSPoint& operator*=(const DSPoint& p);
  virtual DSPoint& operator/=(const DSPoint& p);
  virtual DSPoint& operator+=(double s);
  virtual DSPoint& operator-=(double s);
  virtual DSPoint& operator*=(double s);
  virtual DSPoint& operator/=(double s);

 protected:
  // Exact comparison of the cartesian coordinates; `other` must be a point.
  [[nodiscard]] bool sameCoordinates(const classlib::Object& other) const;

 private:
  // The result of an operator: a copy of this point set to (x, y).
  [[nodiscard]] Handle handleAt(double anX, double aY) const;
};

class DSCartesianPoint : public DSPoint {
 public:
  DSCartesianPoint(double anX, double aY);

  [[nodiscard]] bool equals(const classlib::Object& p) const override { return sameCoordinates(p); }
  void print(std::ostream& stream) const override;
  [[nodiscard]] std::unique_ptr<DSPoint> copy() const override;
  // atan2(y, x), moved into [0, 2pi).
  [[nodiscard]] double angle() const override;
  [[nodiscard]] double radius() const override;
  [[nodiscard]] double x() const override { return x_; }
  [[nodiscard]] double y() const override { return y_; }
  DSPoint& setPolar(double anAngle, double aRadius) override;
  DSPoint& setXY(double anX, double aY) override;

 private:
  double x_ = 0.0;
  double y_ = 0.0;
};

class DSPolarPoint : public DSPoint {
 public:
  DSPolarPoint(double anAngle, double aRadius);

  [[nodiscard]] bool equals(const classlib::Object& p) const override { return sameCoordinates(p); }
  void print(std::ostream& stream) const override;
  [[nodiscard]] std::unique_ptr<DSPoint> copy() const override;
  [[nodiscard]] double angle() const override { return angle_; }
  [[nodiscard]] double radius() const override { return radius_; }
  [[nodiscard]] double x() const override { return x_; }
  [[nodiscard]] double y() const override { return y_; }
  // Keeps the remainder of the angle after division by 2pi, with its sign.
  DSPoint& setPolar(double anAngle, double aRadius) override;
  DSPoint& setXY(double anX, double aY) override;

 private:
  double angle_ = 0.0;
  double radius_ = 0.0;
  // Food is smelled at every step of every ant: its cartesian form is
  // computed once per change, with the very expressions x() and y() answer.
  double x_ = 0.0;
  double y_ = 0.0;
};

// The result of point arithmetic; owns its point and answers as that point.
class DSPointHandle : public DSPoint {
 public:
  explicit DSPointHandle(std::unique_ptr<DSPoint> aPoint) : point(std::move(aPoint)) {}

  [[nodiscard]] bool equals(const classlib::Object&) const override { return false; }
  void print(std::ostream&) const override {}
  [[nodiscard]] std::unique_ptr<DSPoint> copy() const override;  // not supported
  [[nodiscard]] double angle() const override { return point->angle(); }
  [[nodiscard]] double radius() const override { return point->radius(); }
  [[nodiscard]] double x() const override { return point->x(); }
  [[nodiscard]] double y() const override { return point->y(); }
  DSPoint& setPolar(double anAngle, double aRadius) override {
    return point->setPolar(anAngle, aRadius);
  }
  DSPoint& setXY(double anX, double aY) override { return point->setXY(anX, aY); }

  std::unique_ptr<DSPoint> point;
};

DSPoint& asPoint(classlib::Object* o);
