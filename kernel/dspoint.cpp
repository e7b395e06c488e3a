#include "kernel/dspoint.h"

#include <cmath>
#include <ostream>

#include "platform/crt/fatal.h"

namespace {
constexpr const char* module = "DSPOINT";
}

DSPoint& asPoint(classlib::Object* o) {
  PRECONDITION_AT(o && o->isA() == classDSPoint, module, 28);
  return static_cast<DSPoint&>(*o);
}

bool DSPoint::sameCoordinates(const classlib::Object& anObject) const {
  PRECONDITION_AT(anObject.isA() == classDSPoint, module, 40);
  const auto& p = static_cast<const DSPoint&>(anObject);
  if (p.x() != x()) return false;
  return p.y() == y();
}

double DSPoint::squaredLength() const { return dot(*this); }

double DSPoint::dot(const DSPoint& p) const { return x() * p.x() + y() * p.y(); }

DSPoint::Handle DSPoint::handleAt(double anX, double aY) const {
  std::unique_ptr<DSPoint> c = copy();
  c->setXY(anX, aY);
  return std::make_unique<DSPointHandle>(std::move(c));
}

DSPoint::Handle DSPoint::operator+(const DSPoint& p) const {
  return handleAt(x() + p.x(), y() + p.y());
}
DSPoint::Handle DSPoint::operator-(const DSPoint& p) const {
  return handleAt(x() - p.x(), y() - p.y());
}
DSPoint::Handle DSPoint::operator*(const DSPoint& p) const {
  return handleAt(x() * p.x(), y() * p.y());
}
DSPoint::Handle DSPoint::operator/(const DSPoint& p) const {
  return handleAt(x() / p.x(), y() / p.y());
}
DSPoint::Handle DSPoint::operator+(double s) const { return handleAt(x() + s, y() + s); }
DSPoint::Handle DSPoint::operator-(double s) const { return handleAt(x() - s, y() - s); }
DSPoint::Handle DSPoint::operator*(double s) const { return handleAt(x() * s, y() * s); }
DSPoint::Handle DSPoint::operator/(double s) const { return handleAt(x() / s, y() / s); }

DSPoint& DSPoint::operator+=(const DSPoint& p) { return setXY(x() + p.x(), y() + p.y()); }
DSPoint& DSPoint::operator-=(const DSPoint& p) { return setXY(x() - p.x(), y() - p.y()); }
DSPoint& DSPoint::operator*=(const DSPoint& p) { return setXY(x() * p.x(), y() * p.y()); }
DSPoint& DSPoint::operator/=(const DSPoint& p) { return setXY(x() / p.x(), y() / p.y()); }
DSPoint& DSPoint::operator+=(double s) { return setXY(x() + s, y() + s); }
DSPoint& DSPoint::operator-=(double s) { return setXY(x() - s, y() - s); }
DSPoint& DSPoint::operator*=(double s) { return setXY(x() * s, y() * s); }
DSPoint& DSPoint::operator/=(double s) { return setXY(x() / s, y() / s); }

// Cartesian form.

DSCartesianPoint::DSCartesianPoint(double anX, double aY) { DSCartesianPoint::setXY(anX, aY); }

void DSCartesianPoint::print(std::ostream& stream) const { stream << x_ << " " << y_; }

std::unique_ptr<DSPoint> DSCartesianPoint::copy() const {
  return std::make_unique<DSCartesianPoint>(x_, y_);
}

double DSCartesianPoint::angle() const {
  double a = std::atan2(y_, x_);
  if (a < 0.0) a += twoPi;
  return a;
}

double DSCartesianPoint::radius() const { return std::sqrt(x_ * x_ + y_ * y_); }

DSPoint& DSCartesianPoint::setPolar(double anAngle, double aRadius) {
  DSPolarPoint reduced(anAngle, aRadius);
  const double r = reduced.radius();
  const double a = reduced.angle();
  return setXY(r * std::cos(a), r * std::sin(a));
}

DSPoint& DSCartesianPoint::setXY(double anX, double aY) {
  x_ = anX;
  y_ = aY;
  return *this;
}

// Polar form.

DSPolarPoint::DSPolarPoint(double anAngle, double aRadius) {
  DSPolarPoint::setPolar(anAngle, aRadius);
}

void DSPolarPoint::print(std::ostream& stream) const { stream << angle_ / pi << "pi " << radius_; }

std::unique_ptr<DSPoint> DSPolarPoint::copy() const {
  return std::make_unique<DSPolarPoint>(angle_, radius_);
}

DSPoint& DSPolarPoint::setPolar(double anAngle, double aRadius) {
  angle_ = std::fmod(anAngle, twoPi);
  radius_ = aRadius;
  x_ = radius_ * std::cos(angle_);
  y_ = radius_ * std::sin(angle_);
  return *this;
}

DSPoint& DSPolarPoint::setXY(double anX, double aY) {
  const DSCartesianPoint cartesian(anX, aY);
  const double r = std::sqrt(anX * anX + aY * aY);
  return setPolar(cartesian.angle(), r);
}

// Handle.

std::unique_ptr<DSPoint> DSPointHandle::copy() const { ASSERT_AT(0, module, 61); }
