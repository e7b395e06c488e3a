// DSPoint: a two-dimensional point or vector with real coordinates, held in
// cartesian (x, y) or polar (angle, radius) form behind one interface, so
// either form answers both. Arithmetic yields a handle to a new point of the
// left operand's form.
//
// The ants' walks do point arithmetic at every step, so a handle holds its
// point in place rather than on the heap, and what is plain arithmetic is
// defined here, in the header: on points whose form the compiler can see (the
// forms are final) an operator folds to the arithmetic it stands for.
#pragma once

#include <cmath>
#include <memory>
#include <variant>

#include "platform/classlib/object.h"

inline constexpr classlib::ClassType classDSPoint = 271;

inline constexpr double pi = 3.141592653589793;
inline constexpr double twoPi = 6.283185307179586;

class DSPointHandle;

class DSPoint : public classlib::Object {
 public:
  using Handle = DSPointHandle;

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
  [[nodiscard]] virtual double squaredLength() const { return dot(*this); }
  [[nodiscard]] virtual double dot(const DSPoint& p) const { return x() * p.x() + y() * p.y(); }

  [[nodiscard]] virtual Handle operator+(const DSPoint& p) const;
  [[nodiscard]] virtual Handle operator-(const DSPoint& p) const;
  [[nodiscard]] virtual Handle operator*(const DSPoint& p) const;
  [[nodiscard]] virtual Handle operator/(const DSPoint& p) const;
  [[nodiscard]] virtual Handle operator+(double s) const;
  [[nodiscard]] virtual Handle operator-(double s) const;
  [[nodiscard]] virtual Handle operator*(double s) const;
  [[nodiscard]] virtual Handle operator/(double s) const;
  virtual DSPoint& operator+=(const DSPoint& p) { return setXY(x() + p.x(), y() + p.y()); }
  virtual DSPoint& operator-=(const DSPoint& p) { return setXY(x() - p.x(), y() - p.y()); }
  virtual DSPoint& operator*=(const DSPoint& p) { return setXY(x() * p.x(), y() * p.y()); }
  virtual DSPoint& operator/=(const DSPoint& p) { return setXY(x() / p.x(), y() / p.y()); }
  virtual DSPoint& operator+=(double s) { return setXY(x() + s, y() + s); }
  virtual DSPoint& operator-=(double s) { return setXY(x() - s, y() - s); }
  virtual DSPoint& operator*=(double s) { return setXY(x() * s, y() * s); }
  virtual DSPoint& operator/=(double s) { return setXY(x() / s, y() / s); }

 protected:
  // Exact comparison of the cartesian coordinates; `other` must be a point.
  [[nodiscard]] bool sameCoordinates(const classlib::Object& other) const;
  // The result of an operator: a copy of this point set to (x, y).
  [[nodiscard]] virtual Handle handleAt(double anX, double aY) const = 0;
};

class DSCartesianPoint final : public DSPoint {
 public:
  DSCartesianPoint(double anX, double aY) { DSCartesianPoint::setXY(anX, aY); }

  [[nodiscard]] bool equals(const classlib::Object& p) const override { return sameCoordinates(p); }
  void print(std::ostream& stream) const override;
  [[nodiscard]] std::unique_ptr<DSPoint> copy() const override;
  // atan2(y, x), moved into [0, 2pi).
  [[nodiscard]] double angle() const override;
  [[nodiscard]] double radius() const override;
  [[nodiscard]] double x() const override { return x_; }
  [[nodiscard]] double y() const override { return y_; }
  DSPoint& setPolar(double anAngle, double aRadius) override;
  DSPoint& setXY(double anX, double aY) override {
    x_ = anX;
    y_ = aY;
    return *this;
  }
  // As DSPoint's, on its own coordinates: an ant's step adds to its position
  // this way, and the compiler does not see through the base's virtual calls.
  using DSPoint::operator+=;
  DSPoint& operator+=(const DSPoint& p) override { return setXY(x_ + p.x(), y_ + p.y()); }

 protected:
  [[nodiscard]] Handle handleAt(double anX, double aY) const override;

 private:
  double x_ = 0.0;
  double y_ = 0.0;
};

class DSPolarPoint final : public DSPoint {
 public:
  // Inline, as is setPolar: every step of an ant moves it by a polar point
  // made for the purpose, of which only the cartesian form is read.
  DSPolarPoint(double anAngle, double aRadius) { DSPolarPoint::setPolar(anAngle, aRadius); }

  [[nodiscard]] bool equals(const classlib::Object& p) const override { return sameCoordinates(p); }
  void print(std::ostream& stream) const override;
  [[nodiscard]] std::unique_ptr<DSPoint> copy() const override;
  [[nodiscard]] double angle() const override { return angle_; }
  [[nodiscard]] double radius() const override { return radius_; }
  [[nodiscard]] double x() const override { return x_; }
  [[nodiscard]] double y() const override { return y_; }
  // Keeps the remainder of the angle after division by 2pi, with its sign.
  DSPoint& setPolar(double anAngle, double aRadius) override {
    angle_ = std::fmod(anAngle, twoPi);
    radius_ = aRadius;
    x_ = radius_ * std::cos(angle_);
    y_ = radius_ * std::sin(angle_);
    return *this;
  }
  DSPoint& setXY(double anX, double aY) override;

 protected:
  [[nodiscard]] Handle handleAt(double anX, double aY) const override;

 private:
  double angle_ = 0.0;
  double radius_ = 0.0;
  // Food is smelled at every step of every ant: its cartesian form is
  // computed once per change, with the very expressions x() and y() answer.
  double x_ = 0.0;
  double y_ = 0.0;
};

// The result of point arithmetic; holds its point and answers as that point.
// Made only by the operators, and not copied.
class DSPointHandle final : public DSPoint {
 public:
  // A copy of `form` set to (x, y).
  DSPointHandle(const DSCartesianPoint&, double anX, double aY)
      : point_(std::in_place_type<DSCartesianPoint>, anX, aY) {}
  DSPointHandle(const DSPolarPoint& form, double anX, double aY)
      : point_(std::in_place_type<DSPolarPoint>, form.angle(), form.radius()) {
    point().setXY(anX, aY);
  }

  [[nodiscard]] bool equals(const classlib::Object&) const override { return false; }
  void print(std::ostream&) const override {}
  [[nodiscard]] std::unique_ptr<DSPoint> copy() const override;  // not supported
  [[nodiscard]] double angle() const override {
    return onForm([](const auto& p) { return p.angle(); });
  }
  [[nodiscard]] double radius() const override {
    return onForm([](const auto& p) { return p.radius(); });
  }
  [[nodiscard]] double x() const override {
    return onForm([](const auto& p) { return p.x(); });
  }
  [[nodiscard]] double y() const override {
    return onForm([](const auto& p) { return p.y(); });
  }
  DSPoint& setPolar(double anAngle, double aRadius) override {
    return point().setPolar(anAngle, aRadius);
  }
  DSPoint& setXY(double anX, double aY) override { return point().setXY(anX, aY); }

  [[nodiscard]] DSPoint& point() {
    if (std::holds_alternative<DSCartesianPoint>(point_)) return std::get<DSCartesianPoint>(point_);
    return std::get<DSPolarPoint>(point_);
  }
  [[nodiscard]] const DSPoint& point() const {
    if (std::holds_alternative<DSCartesianPoint>(point_)) return std::get<DSCartesianPoint>(point_);
    return std::get<DSPolarPoint>(point_);
  }

 protected:
  [[nodiscard]] Handle handleAt(double anX, double aY) const override;  // not supported

 private:
  // `f` of the point as its own, final form: the call is then direct and
  // folds, where std::visit calls through a table (a walk's every step reads
  // a handle's coordinates).
  template <class F>
  [[nodiscard]] double onForm(F f) const {
    if (std::holds_alternative<DSCartesianPoint>(point_))
      return f(std::get<DSCartesianPoint>(point_));
    return f(std::get<DSPolarPoint>(point_));
  }

  std::variant<DSCartesianPoint, DSPolarPoint> point_;
};

inline DSPointHandle DSCartesianPoint::handleAt(double anX, double aY) const {
  return DSPointHandle(*this, anX, aY);
}
inline DSPointHandle DSPolarPoint::handleAt(double anX, double aY) const {
  return DSPointHandle(*this, anX, aY);
}

inline DSPointHandle DSPoint::operator+(const DSPoint& p) const {
  return handleAt(x() + p.x(), y() + p.y());
}
inline DSPointHandle DSPoint::operator-(const DSPoint& p) const {
  return handleAt(x() - p.x(), y() - p.y());
}
inline DSPointHandle DSPoint::operator*(const DSPoint& p) const {
  return handleAt(x() * p.x(), y() * p.y());
}
inline DSPointHandle DSPoint::operator/(const DSPoint& p) const {
  return handleAt(x() / p.x(), y() / p.y());
}
inline DSPointHandle DSPoint::operator+(double s) const { return handleAt(x() + s, y() + s); }
inline DSPointHandle DSPoint::operator-(double s) const { return handleAt(x() - s, y() - s); }
inline DSPointHandle DSPoint::operator*(double s) const { return handleAt(x() * s, y() * s); }
inline DSPointHandle DSPoint::operator/(double s) const { return handleAt(x() / s, y() / s); }

DSPoint& asPoint(classlib::Object* o);
