// DSAntColony: the world of one run. It lays out the food, creates and starts
// the ants, and holds what the ants share: the two food lists and the spot
// where good food was last reported.
#pragma once

#include <cstdint>
#include <memory>

#include "antmodel/dsfoodfield.h"
#include "kernel/dspoint.h"
#include "kernel/dssimwld.h"
#include "platform/classlib/array.h"
#include "platform/crt/fatal.h"

inline constexpr classlib::ClassType classDSAntColony = 267;

// Colony parameters, read by populate; a change takes effect at the next run.
extern std::int16_t numberOfAnts;
extern double antStartDelay;  // simulated seconds between the ants' first steps
extern std::int16_t numberOfGoodFood;
extern std::int16_t numberOfBadFood;

class DSAntColony final : public DSSimulationWorld {
 public:
  DSAntColony();
  ~DSAntColony() override;

  [[nodiscard]] classlib::ClassType isA() const override { return classDSAntColony; }
  [[nodiscard]] const char* className() const override { return "DSAntColony"; }
  [[nodiscard]] classlib::HashValue hash() const override { return 0; }
  [[nodiscard]] bool equals(const classlib::Object&) const override { return false; }

  // Negative counts and a negative delay count as zero.
  void populate() override;
  virtual DSAntColony& createBadFood(int count);
  virtual DSAntColony& createGoodFood(int count);

  // Removes a taken item from `list` without destroying it: the colony keeps
  // every item it laid out until it is destroyed, so views may refer to food
  // that was carried home.
  void takeFood(classlib::Array& list, DSPoint& item);
  // The items of each list still out, with their coordinates, for smelling.
  [[nodiscard]] const std::vector<DSFoodField::Item>& badFoodOut() {
    return badFoodField_.of(*badFoodPositions);
  }
  [[nodiscard]] const std::vector<DSFoodField::Item>& goodFoodOut() {
    return goodFoodField_.of(*goodFoodPositions);
  }

  std::unique_ptr<classlib::Array> badFoodPositions;
  std::unique_ptr<DSPoint> goodFoodSpot;
  std::unique_ptr<classlib::Array> goodFoodPositions;
  double foodAreaRadius = 0.4;

 private:
  classlib::Array takenFood_;
  DSFoodField badFoodField_;
  DSFoodField goodFoodField_;
};

// Checked conversion; only colonies pass. Inline: every smell converts the world.
inline DSAntColony& asAntColony(classlib::Object* o) {
  PRECONDITION_AT(o && o->isA() == classDSAntColony, "DSANTCOL", 44);
  return static_cast<DSAntColony&>(*o);
}
