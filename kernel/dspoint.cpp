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

// Cartesian form.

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

// Polar form.

void DSPolarPoint::print(std::ostream& stream) const { stream << angle_ / pi << "pi " << radius_; }

std::unique_ptr<DSPoint> DSPolarPoint::copy() const {
  return std::make_unique<DSPolarPoint>(angle_, radius_);
}

DSPoint& DSPolarPoint::setXY(double anX, double aY) {
  const DSCartesianPoint cartesian(anX, aY);
  const double r = std::sqrt(anX * anX + aY * aY);
  return setPolar(cartesian.angle(), r);
}

// Handle.

// A handle is not copied: neither by copy() nor as the left operand of an operator.
std::unique_ptr<DSPoint> DSPointHandle::copy() const { ASSERT_AT(0, module, 61); }
DSPointHandle DSPointHandle::handleAt(double, double) const { ASSERT_AT(0, module, 61); }
