// DSAnt: a forager of the colony, a state machine carried out by its action
// block. It steps every 1/9 s of simulated time while active.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "antmodel/dsblock.h"
#include "antmodel/dsfoodfield.h"
#include "kernel/dspoint.h"
#include "kernel/dsrg.h"
#include "kernel/dssimobj.h"
#include "platform/classlib/array.h"
#include "platform/crt/fatal.h"

inline constexpr classlib::ClassType classDSAnt = 266;

enum DSAntState : std::int16_t {
  foraging = 0,
  reportingGoodFood = 1,
  carryingGoodFood = 2,
  carryingBadFood = 3,
  returningEmpty = 4,
};

// Ant parameters, shared by all ants and edited while the simulation runs.
extern double badFoodSmell;        // smell radius for bad food
extern double goodFoodSmell;       // smell radius for good food
extern double maxDirectionChange;  // largest deviation of a walk, radians
extern double walkWidth;           // homing radius and corridor half width
extern double directionChange;     // chance per walk step of a course change
extern double searchIntensity;     // chance per search step of a new heading

inline constexpr double restTime = 3.0;
inline constexpr double searchRange = 1.2;

// The ants' only source of chance; method 1, reset by every populate.
extern DSRandomGenerator TheRandomGenerator;

// Final, as are the colony, the queue and the generator: no class derives from
// them, and so the calls a step makes on them need not go through the virtual
// table. A step of a large colony touches an ant chosen at random: its fields
// are ordered to fill two cache lines, on which it is aligned.
class alignas(64) DSAnt final : public DSSimulatedObject {
 public:
  DSAnt(const char* aName, DSSimulationWorld* aWorld);
  ~DSAnt() override;

  [[nodiscard]] classlib::ClassType isA() const override { return classDSAnt; }
  [[nodiscard]] const char* className() const override { return "DSAnt"; }
  [[nodiscard]] classlib::HashValue hash() const override { return 0; }
  [[nodiscard]] bool equals(const classlib::Object&) const override { return false; }

  void receive(DSEvent* event) override;
  DSSimulatedObject& setWorld(DSSimulationWorld* aWorld) override;

  // Back in the hole: drop the food, plan the next trip, rest.
  virtual DSAnt& releaseFood();
  // The first item in list order within the smell radius, or nullptr.
  [[nodiscard]] virtual DSPoint* smellBadFood();
  [[nodiscard]] virtual DSPoint* smellGoodFood();
  virtual DSAnt& performAction();
  // Replaces the action block according to the state.
  virtual DSAnt& chooseNextAction();
  // Makes `block` the action block; the one it replaces lives until the step
  // in progress has returned.
  DSAnt& replaceActionBlock(DSBlock* block);

  std::unique_ptr<DSBlock> actionBlock;
  double direction = 0.0;
  DSPoint* food = nullptr;  // not owned
  DSCartesianPoint position{0.0, 0.0};
  double speed = 0.12;
  std::int16_t stepsPerSecond = 9;
  std::int16_t state = foraging;
  bool active = false;

 private:
  [[nodiscard]] DSPoint* firstWithin(const std::vector<DSFoodField::Item>& field,
                                     double radius) const;
  void scheduleStep(double deltaT);

  std::vector<std::unique_ptr<DSBlock>> replacedBlocks_;
};

// Checked conversion; only ants pass. Inline: every step converts its ant.
inline DSAnt& asAnt(classlib::Object* o) {
  PRECONDITION_AT(o && o->isA() == classDSAnt, "DSANT", 381);
  return static_cast<DSAnt&>(*o);
}
