// The glue between the colony model and its views: the current colony, the
// two dictionaries that find a food item's animation from its position, the
// three observers, and the building and taking down of a run's picture.
#pragma once

#include <cstdint>

#include "platform/classlib/dictionary.h"
#include "platform/classlib/object.h"

class DSAntColony;
class DSEventQueue;
class TDSAnimationWindow;
class TWindow;

extern DSAntColony* TheAntColony;
extern classlib::Dictionary* BadFoodAnimations;   // bad food position -> TDSFoodAnimation
extern classlib::Dictionary* GoodFoodAnimations;  // good food position -> TDSFoodAnimation

// Model plane to window pixels: model * 800 + 300, truncated toward zero.
[[nodiscard]] std::int16_t windowCoordinate(double model);
// A model direction in radians as the ant figure's drawing direction in degrees.
[[nodiscard]] std::int16_t drawingDirection(double radians);

// The item of the control window that shows the simulation time.
inline constexpr int timeLineItem = 105;

// The queue's observer; context: the control window, whose item timeLineItem shows the time.
void showSimulationTime(void* context, DSEventQueue& queue);
// Each ant's observer; context: the ant's TDSAntAnimation.
void updateAntAnimation(void* context, classlib::Object& sender, const char* aspect,
                        classlib::Object* argument);
// The world's observer; context: the colony window.
void buildColonyAnimations(void* context, classlib::Object& sender, const char* aspect,
                           classlib::Object* argument);

// A new colony with its dictionaries and observers, populated: the animations
// stand in the colony window and the queue is running.
void setUpColony(TDSAnimationWindow& colonyWindow, TWindow& controlWindow);
// Resets the queue (the time line shows zero), empties and deletes the
// dictionaries, removes all animations and deletes the colony.
void tearDownColony(TDSAnimationWindow& colonyWindow);
