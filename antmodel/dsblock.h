// Motion blocks: the closures that carry out an ant's behaviour. An ant
// evaluates its action block once per step; an AMC event evaluates the block
// it carries once. Every kind answers as a DSBlock.
#pragma once

#include <memory>

#include "kernel/dsaction.h"
#include "kernel/dspoint.h"

class DSAnt;

inline constexpr classlib::ClassType classDSBlock = 12345;

class DSBlock : public DSAction {
 public:
  [[nodiscard]] classlib::ClassType isA() const override { return classDSBlock; }
  [[nodiscard]] const char* className() const override { return "DSBlock"; }
  [[nodiscard]] classlib::HashValue hash() const override { return 0; }
  [[nodiscard]] bool equals(const classlib::Object&) const override { return false; }
  void print(std::ostream&) const override {}

  // A block kind overrides only the one-argument evaluation and declares
  // `using DSBlock::value`, so that the other arities stay in sight.
  classlib::Object* value() override;
  classlib::Object* value(classlib::Object* argument) override;
  classlib::Object* value(classlib::Object* first, classlib::Object* second) override;
};

// One step of a random search from the hole.
class DSSearchBlock : public DSBlock {
 public:
  using DSBlock::value;
  classlib::Object* value(classlib::Object* anAnt) override;

  double distanceWalked = 0.0;
};

// One step of a meandering walk inside a corridor towards a target; on
// arrival evaluates its arrival block.
// Aligned on a cache line, so that a walk's step touches two.
class alignas(64) DSGoToBlock : public DSBlock {
 public:
  // Also turns the ant towards the target.
  DSGoToBlock(DSAnt& ant, const DSPoint& target, DSBlock* anArrivalBlock, double w, double m);

  using DSBlock::value;
  classlib::Object* value(classlib::Object* anAnt) override;

  DSCartesianPoint startPoint;
  DSCartesianPoint targetPoint;
  std::unique_ptr<DSBlock> arrivalBlock;
  double width;
  double maxChange;
  double baseDirection;
  double lateralDrift;
  double distance2;
  double previousDistance2;
};

// At the reported spot: take good food, or forget the spot.
class DSAdoptGoodFoodBlock : public DSBlock {
 public:
  using DSBlock::value;
  classlib::Object* value(classlib::Object* anAnt) override;
};

// At the bad item the ant walked to: take it.
class DSAdoptFoodBlock : public DSBlock {
 public:
  using DSBlock::value;
  classlib::Object* value(classlib::Object* anAnt) override;
};

// In the hole: drop what is carried and rest.
class DSReleaseFoodBlock : public DSBlock {
 public:
  using DSBlock::value;
  classlib::Object* value(classlib::Object* anAnt) override;
};

// In the hole: record where the good food is, then drop and rest.
class DSReportFoodBlock : public DSReleaseFoodBlock {
 public:
  using DSReleaseFoodBlock::value;
  classlib::Object* value(classlib::Object* anAnt) override;
};

// Carried by an AMC event: wakes its ant after the rest.
class DSActivateBlock : public DSBlock {
 public:
  explicit DSActivateBlock(DSAnt& anAnt) : ant(&anAnt) {}
  using DSBlock::value;
  classlib::Object* value(classlib::Object* anEvent) override;

  DSAnt* ant;  // not owned
};
