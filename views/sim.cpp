#include "views/sim.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <numbers>
#include <vector>

#include "antmodel/dsant.h"
#include "antmodel/dsantcol.h"
#include "kernel/dsevent.h"
#include "kernel/dseventqueue.h"
#include "kernel/dspoint.h"
#include "platform/crt/fatal.h"
#include "platform/owl/window.h"
#include "platform/user/user.h"
#include "views/animationwindow.h"
#include "views/antani.h"
#include "views/truncation.h"

DSAntColony* TheAntColony = nullptr;
classlib::Dictionary* BadFoodAnimations = nullptr;
classlib::Dictionary* GoodFoodAnimations = nullptr;

namespace {

constexpr const char* module = "SIM";
constexpr std::size_t dictionarySize = 111;
constexpr std::size_t timeTextSize = 30;

bool isAspect(const char* aspect, const char* name) { return std::strcmp(aspect, name) == 0; }

// Every point hashes alike, so the food dictionaries tell positions apart by
// their exact coordinates, which equal points share (0 and -0 alike).
std::size_t foodPositionIndex(const classlib::Object& key) {
  if (key.isA() != classDSPoint) return key.hash();
  const auto& point = static_cast<const DSPoint&>(key);
  const std::size_t x = std::hash<double>{}(point.x() + 0.0);
  const std::size_t y = std::hash<double>{}(point.y() + 0.0);
  return x ^ (y + static_cast<std::size_t>(0x9e3779b97f4a7c15ULL) + (x << 6) + (x >> 2));
}

void adoptFood(TDSAntAnimation& animation, DSAnt& ant, classlib::Object& position,
               classlib::Dictionary& foodAnimations) {
  classlib::Association* entry = foodAnimations.lookup(position);
  // The model reports only food it has just taken out of its lists, so the
  // entry is there; should it not be, the ant simply carries nothing.
  if (entry == nullptr) return;
  animation.ant = &ant;
  animation.carriedFood = static_cast<TDSFoodAnimation*>(&entry->value());
  foodAnimations.detach(position);
}

void addFoodAnimations(TDSAnimationWindow& window, const classlib::Array& positions, bool goodFood,
                       classlib::Dictionary& foodAnimations) {
  for (classlib::Object& item : positions) {  // index order, empty slots skipped
    DSPoint& point = asPoint(&item);
    auto* food = new TDSFoodAnimation(window, goodFood, windowCoordinate(point.x()),
                                      windowCoordinate(point.y()));
    foodAnimations.add(new classlib::Association(point, *food));
    window.addAnimation(food);
  }
}

// While the colony window does not draw, a figure that carries nothing only
// counts its ant's steps (TDSAntAnimation::follow). Told of each step, the
// figures of a large colony, spread through memory, would cost a cache miss a
// step: once a figure puts off a step, its ant's observer counts the steps in
// a counter kept here beside the others, until something else happens to the
// ant or the window draws again, and the figure reads its steps from there.
// The counters are made once, for the ants of the run, and do not move.
std::vector<TDSStepsBehind> antStepsBehind;
std::vector<TDSAntAnimation*> antFigures;  // the figure of each counter
const TDSAnimationWindow* antWindow = nullptr;

// Anything but a step put off: the figure follows its ant again, from this change on.
[[gnu::noinline]] void followAgain(TDSStepsBehind& behind, classlib::Object& sender,
                                   const char* aspect, classlib::Object* argument) {
  TDSAntAnimation* const figure =
      antFigures[static_cast<std::size_t>(&behind - antStepsBehind.data())];
  DSAnt& ant = asAnt(&sender);
  ant.observer = updateAntAnimation;
  ant.observerContext = figure;
  updateAntAnimation(figure, sender, aspect, argument);
}

void countStepPutOff(void* context, classlib::Object& sender, const char* aspect,
                     classlib::Object* argument) {
  auto& behind = *static_cast<TDSStepsBehind*>(context);
  if (aspect != nullptr || antWindow->isDrawing() || antWindow->showsStateColours())
    return followAgain(behind, sender, aspect, argument);
  ++behind.steps;
}

// After a step the figure put off: the ant's next steps go to its counter.
void putOffSteps(TDSAntAnimation& animation, DSAnt& ant) {
  TDSStepsBehind* const behind = animation.callersStepCounter();  // one of antStepsBehind
  if (behind == nullptr || behind->ant != &ant || antWindow->showsStateColours()) return;
  ant.observer = countStepPutOff;
  ant.observerContext = behind;
}

void addAntAnimations(TDSAnimationWindow& window, const DSAntColony& colony) {
  // A run announces its ants once; should it do so again, the figures made
  // then count their steps themselves, for the counters must not move.
  const bool counted = antStepsBehind.empty();
  if (counted) {
    antWindow = &window;
    antStepsBehind.reserve(colony.simulatedObjects->itemsInContainer());
    antFigures.reserve(colony.simulatedObjects->itemsInContainer());
  }
  for (const classlib::Association& entry : *colony.simulatedObjects) {
    DSAnt& ant = asAnt(&entry.value());
    auto* animation = new TDSAntAnimation(window, 0, 300, 300);
    if (counted && antStepsBehind.size() < antStepsBehind.capacity()) {
      animation->countStepsIn(antStepsBehind.emplace_back());
      antFigures.push_back(animation);
    }
    window.addAnimation(animation);
    ant.observer = updateAntAnimation;
    ant.observerContext = animation;
  }
}

}  // namespace

std::int16_t windowCoordinate(double model) {
  const double scale = 800.0F;
  const double offset = 300.0F;
  return truncatedToInt16(model * scale + offset);
}

std::int16_t drawingDirection(double radians) {
  return truncatedToInt16(radians / std::numbers::pi / 2.0 * 360.0 + 90.0);
}

void showSimulationTime(void* context, DSEventQueue& queue) {
  // " Zeit  %s" of the formatted time: at most 23 characters for times below
  // 2^31 seconds, longer ones cut to the text buffer.
  static constexpr char label[] = " Zeit  ";
  char time[formattedTimeSize];
  formatTime(queue.currentTime, time);
  char timeText[timeTextSize];
  std::memcpy(timeText, label, sizeof label - 1);
  const std::size_t room = sizeof timeText - sizeof label;
  const std::size_t length = std::min(std::strlen(time), room);
  std::memcpy(timeText + sizeof label - 1, time, length);
  timeText[sizeof label - 1 + length] = '\0';
  SetDlgItemText(static_cast<TWindow*>(context)->HWindow, timeLineItem, timeText);
}

void updateAntAnimation(void* context, classlib::Object& sender, const char* aspect,
                        classlib::Object* argument) {
  auto& animation = *static_cast<TDSAntAnimation*>(context);
  DSAnt& ant = asAnt(&sender);
  if (aspect == nullptr) {
    animation.follow(ant);  // direction, place, carried food
    if (animation.isBehind()) putOffSteps(animation, ant);
  } else if (isAspect(aspect, "adoptFood")) {
    PRECONDITION_AT(argument, module, 63);
    adoptFood(animation, ant, *argument, *BadFoodAnimations);
  } else if (isAspect(aspect, "adoptGoodFood")) {
    PRECONDITION_AT(argument, module, 70);
    adoptFood(animation, ant, *argument, *GoodFoodAnimations);
  } else if (isAspect(aspect, "releaseFood")) {
    animation.carriedFood = nullptr;
  } else {
    crt::failAssertion("0", module, 79);
  }
  animation.showStateOf(ant);
}

void buildColonyAnimations(void* context, classlib::Object& sender, const char* aspect,
                           classlib::Object* argument) {
  if (argument != nullptr) crt::failPrecondition("argument==0", module, 90);
  auto& window = *static_cast<TDSAnimationWindow*>(context);
  DSAntColony& colony = asAntColony(&sender);
  if (aspect == nullptr) return;
  if (isAspect(aspect, "simulatedObjects")) {
    addAntAnimations(window, colony);
  } else if (isAspect(aspect, "antHole")) {
    window.addAnimation(new TDSHoleAnimation(window, 300, 300));
  } else if (isAspect(aspect, "badFoodPositions")) {
    addFoodAnimations(window, *colony.badFoodPositions, false, *BadFoodAnimations);
  } else if (isAspect(aspect, "goodFoodPositions")) {
    addFoodAnimations(window, *colony.goodFoodPositions, true, *GoodFoodAnimations);
  } else {
    crt::failAssertion("\"unknown aspect\"==0", module, 146);
  }
}

void setUpColony(TDSAnimationWindow& colonyWindow, TWindow& controlWindow) {
  TheAntColony = new DSAntColony();
  BadFoodAnimations = new classlib::Dictionary(dictionarySize, foodPositionIndex);
  GoodFoodAnimations = new classlib::Dictionary(dictionarySize, foodPositionIndex);
  TheAntColony->observer = buildColonyAnimations;
  TheAntColony->observerContext = &colonyWindow;
  TheAntColony->eventQueue->observer = showSimulationTime;
  TheAntColony->eventQueue->observerContext = &controlWindow;
  TheAntColony->populate();
  TheAntColony->eventQueue->running = true;
}

void tearDownColony(TDSAnimationWindow& colonyWindow) {
  PRECONDITION_AT(TheAntColony, module, 183);
  TheAntColony->eventQueue->reset();
  BadFoodAnimations->flush();
  GoodFoodAnimations->flush();
  colonyWindow.removeAllAnimations();
  delete TheAntColony;
  antStepsBehind.clear();
  antFigures.clear();
  antWindow = nullptr;
  delete BadFoodAnimations;
  delete GoodFoodAnimations;
  TheAntColony = nullptr;
  BadFoodAnimations = nullptr;
  GoodFoodAnimations = nullptr;
}
