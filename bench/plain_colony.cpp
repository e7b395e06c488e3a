// The colony model read plainly: plain arrays for the ants and the food, a
// binary heap of event records, and the same arithmetic in the same order as
// the model (the same libm calls on the same operands), so that it writes
// formix-run's trace byte for byte. Nothing of the model's classes is used:
// it is what the model costs without them, the floor the benchmarks measure
// the program against.
#include "bench/plain_colony.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Simulates an ant colony as a loop over timed events. plainStart lays out the food, schedules a
// first ANI for each ant and picks its first action; plainDispatch then takes events off the heap,
// moves the clock to each and passes it to receive. An active ant's ANI moves it one step and
// schedules the next, so the colony keeps itself going. Everything lives in the globals below, so
// there is one colony at a time, and plainStop must come after plainEndLines, which reads them.
// The ants share one generator, so the order of events and of draws is part of the result.
constexpr double pi = 3.141592653589793;
constexpr double twoPi = 6.283185307179586;
constexpr double restTime = 3.0;
// A step is 0.12 / 9, about 0.0133, so a fruitless search lasts about ninety steps.
constexpr double searchRange = 1.2;
constexpr int stepsPerSecond = 9;
constexpr double speed = 0.12;

// AMC wakes a resting ant; ANI moves an active one by a step.
enum { AMC = 0, ANI = 1 };
// The trace prints these as numbers, so their order shows in its output.
enum { foraging, reportingGoodFood, carryingGoodFood, carryingBadFood, returningEmpty };
enum { searchBlock, goToBlock };
// What arrive() does when a walk reaches its target.
enum { adoptGoodFood, adoptFood, releaseFood, reportFood };

// The nest is at (0, 0). `state` says what the ant is about, `block` which kind of step it takes
// next; chooseNextAction derives the second from the first.
struct Ant {
  double x, y, direction;
  int state;
  bool active;
  int food;  // index into the food items, or -1
  int block;
  double distanceWalked;  // of the search
  // Of the walk.
  int arrival;
  // Distances to the target are kept squared. baseDirection is the straight line from the start of
  // the walk, and lateralDrift the sum of the sideways parts of the turns made off it.
  double targetX, targetY, width, maxChange, baseDirection, lateralDrift, distance2,
      previousDistance2;
};

// `insertion` counts the calls of schedule and settles the order of events at the same time.
struct Event {
  double time;
  std::uint64_t insertion;
  int ant;
  int kind;
};

PlainParameters p;
double generatorStart = 0.5;
double generator = 0.5;  // the ants' shared generator

Ant* ants = nullptr;
int antCount = 0;

double* foodX = nullptr;  // every item laid out, bad ones first
double* foodY = nullptr;
int* badList = nullptr;  // the items not yet taken, in list order
int badCount = 0;
int* goodList = nullptr;
int goodCount = 0;
// One spot shared by all ants: set when an ant reports good food at the nest, cleared when an ant
// finds none left there.
bool spotSet = false;
double spotX = 0.0, spotY = 0.0;

Event* heap = nullptr;
int heapSize = 0;
int heapRoom = 0;
std::uint64_t insertions = 0;
double now = 0.0;
std::uint64_t dispatched = 0;

// The new state is the fraction of (state + pi)^5: 0.5 gives 640.408 and so about 0.408. For
// states in [0, 1) the power stays between 306 and 1219, well inside the 32-bit cast.
double next(double& state) {
  const double v = std::pow(state + pi, 5.0);
  state = v - static_cast<double>(static_cast<std::int32_t>(v));
  return state;
}

// Spreads the bits of a seed so that neighbouring seeds give unrelated starts. The unsigned
// arithmetic is meant to wrap.
std::uint64_t splitMix64(std::uint64_t z) {
  z += 0x9E3779B97F4A7C15u;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

// The heap keeps on top the event delivered first: the earliest, and of equal
// times the one scheduled last.
bool deliveredAfter(const Event& a, const Event& b) {
  return a.time > b.time || (a.time == b.time && a.insertion < b.insertion);
}

// Queues an event `deltaT` after the current time. Parents delivered later than the new event move
// down until its place is found, and it is written once, at the end.
void schedule(int ant, int kind, double deltaT) {
  if (heapSize == heapRoom) {
    heapRoom = heapRoom ? 2 * heapRoom : 64;
    heap = static_cast<Event*>(std::realloc(heap, sizeof(Event) * static_cast<size_t>(heapRoom)));
  }
  const Event e{now + deltaT, insertions++, ant, kind};
  int at = heapSize++;
  while (at > 0) {
    const int parent = (at - 1) / 2;
    if (!deliveredAfter(heap[parent], e)) break;
    heap[at] = heap[parent];
    at = parent;
  }
  heap[at] = e;
}

// The heap must not be empty, which plainDispatch checks. The last event fills the gap at the top:
// the child delivered first moves up until the last event may stand above both.
Event takeFirst() {
  const Event first = heap[0];
  const Event last = heap[--heapSize];
  int at = 0;
  for (;;) {
    int child = 2 * at + 1;
    if (child >= heapSize) break;
    if (child + 1 < heapSize && deliveredAfter(heap[child], heap[child + 1])) ++child;
    if (!deliveredAfter(last, heap[child])) break;
    heap[at] = heap[child];
    at = child;
  }
  heap[at] = last;
  return first;
}

// atan2 moved into [0, 2pi).
double angleOf(double x, double y) {
  double a = std::atan2(y, x);
  if (a < 0.0) a += twoPi;
  return a;
}

// The first item of `list` within `radius` of the ant, or -1. The exact
// distance goes through the polar form, as the model's point arithmetic does;
// items plainly out of reach by the cartesian reckoning are passed over.
int firstWithin(const Ant& ant, const int* list, int count, double radius) {
  const double radius2 = radius * radius;
  // The polar form can round a distance slightly downwards, so the quick test leaves a small
  // margin and lets borderline items through to the exact one.
  const double plainlyOutOfReach = radius2 * (1.0 + 1e-9);
  for (int i = 0; i < count; ++i) {
    const int item = list[i];
    const double dx = foodX[item] - ant.x;
    const double dy = foodY[item] - ant.y;
    if (dx * dx + dy * dy > plainlyOutOfReach) continue;
    const double r = std::sqrt(dx * dx + dy * dy);
    // A tiny negative angle plus twoPi rounds to twoPi itself; fmod turns that into 0.
    const double a = std::fmod(angleOf(dx, dy), twoPi);
    const double hx = r * std::cos(a);
    const double hy = r * std::sin(a);
    if (hx * hx + hy * hy < radius2) return item;
  }
  return -1;
}

// The item must be in the list, as the search has no other end. The rest closes up in order,
// because firstWithin takes the first match and not the nearest.
void removeFrom(int* list, int& count, int item) {
  int i = 0;
  while (list[i] != item) ++i;
  for (--count; i < count; ++i) list[i] = list[i + 1];
}

// Aims the ant straight at the target. `arrival` names what happens there, `w` is the allowed
// drift and `m` the largest turn; with m = 0 the ant keeps its line but still draws from the
// generator.
void startWalk(Ant& ant, double targetX, double targetY, int arrival, double w, double m) {
  const double startX = ant.x;
  const double startY = ant.y;
  ant.block = goToBlock;
  ant.targetX = targetX;
  ant.targetY = targetY;
  ant.arrival = arrival;
  ant.width = w;
  ant.maxChange = m;
  ant.baseDirection = angleOf(targetX - startX, targetY - startY);
  ant.direction = ant.baseDirection;
  ant.lateralDrift = 0.0;
  const double dx = targetX - startX;
  const double dy = targetY - startY;
  ant.distance2 = dx * dx + dy * dy;
  ant.previousDistance2 = ant.distance2;
}

// Callers set the state first. Only a forager without a known spot draws a number here; the
// carrying and empty states all walk home to releaseFood.
void chooseNextAction(Ant& ant) {
  switch (ant.state) {
    case foraging:
      if (spotSet) {
        startWalk(ant, spotX, spotY, adoptGoodFood, p.walkWidth, p.maxTurn);
      } else {
        ant.block = searchBlock;
        ant.distanceWalked = 0.0;
        ant.direction = next(generator) * pi * 2.0;
      }
      break;
    case reportingGoodFood: startWalk(ant, 0.0, 0.0, reportFood, p.walkWidth, p.maxTurn); break;
    default: startWalk(ant, 0.0, 0.0, releaseFood, p.walkWidth, p.maxTurn); break;
  }
}

void rest(int index) {
  Ant& ant = ants[index];
  ant.x = 0.0;
  ant.y = 0.0;
  ant.state = foraging;
  // Chosen before the rest begins, so a spot reported while the ant rests does not change this
  // trip.
  chooseNextAction(ant);
  ant.active = false;
  ant.food = -1;
  // AMC must be scheduled after ANI: of equal times the later one is delivered first, so the ant
  // is awake when its ANI comes. The other way round the ANI would be dropped and the ant would
  // never move again.
  schedule(index, ANI, restTime);
  schedule(index, AMC, restTime);
}

void arrive(int index) {
  Ant& ant = ants[index];
  switch (ant.arrival) {
    case adoptGoodFood: {
      const int f = firstWithin(ant, goodList, goodCount, p.goodSmell);
      ant.food = f;
      if (f >= 0) {
        removeFrom(goodList, goodCount, f);
        ant.state = carryingGoodFood;
      } else {
        // Nothing within smell of the spot, so it is forgotten for all ants and this one goes home
        // empty.
        spotSet = false;
        ant.state = returningEmpty;
      }
      chooseNextAction(ant);
      break;
    }
    // The item left the list when the ant smelled it in searchStep, so only the state changes
    // here.
    case adoptFood:
      ant.state = carryingBadFood;
      chooseNextAction(ant);
      break;
    case reportFood:
      spotSet = true;
      // Read before rest(), which sets the ant's food to -1.
      spotX = foodX[ant.food];
      spotY = foodY[ant.food];
      rest(index);
      break;
    default: rest(index); break;
  }
}

// x += s cos(direction), y += s sin(direction), the direction reduced first.
void moveOneStep(Ant& ant, double s) {
  const double a = std::fmod(ant.direction, twoPi);
  const double dx = s * std::cos(a);
  const double dy = s * std::sin(a);
  ant.x = ant.x + dx;
  ant.y = ant.y + dy;
}

void searchStep(Ant& ant, double s) {
  ant.distanceWalked += s;
  moveOneStep(ant, s);
  if (ant.distanceWalked > searchRange) {
    ant.state = returningEmpty;
    chooseNextAction(ant);
    return;
  }
  int f = firstWithin(ant, goodList, goodCount, p.goodSmell);
  if (f >= 0) {
    // Good food stays in its list: this ant only reports it, and ants sent to the spot take it.
    ant.food = f;
    ant.state = reportingGoodFood;
    chooseNextAction(ant);
    return;
  }
  f = firstWithin(ant, badList, badCount, p.badSmell);
  if (f >= 0) {
    // Taken off the list at once, so that no other ant sets out for the same item.
    removeFrom(badList, badCount, f);
    ant.food = f;
    startWalk(ant, foodX[f], foodY[f], adoptFood, p.walkWidth, 0.0);
    return;
  }
  const double r = next(generator);
  // One draw decides both whether to turn and where to. With search = 0.2, r = 0.05 gives a
  // quarter of a full turn, pi / 2, and r = 0.3 keeps the direction.
  if (r < p.search) ant.direction = (r / p.search) * pi * 2.0;
}

void walkStep(int index, double s) {
  Ant& ant = ants[index];
  moveOneStep(ant, s);
  const double dx = ant.x - ant.targetX;
  const double dy = ant.y - ant.targetY;
  ant.distance2 = dx * dx + dy * dy;
  // Close to the target, or moving away from it, the ant stops wandering and aims straight at it.
  // It has arrived within about 1.4 steps.
  if (ant.distance2 < ant.width * ant.width || ant.previousDistance2 < ant.distance2) {
    ant.direction = angleOf(ant.targetX - ant.x, ant.targetY - ant.y);
    if (ant.distance2 < 2.0 * s * s) {
      arrive(index);
      return;
    }
    // Makes the next step look like moving away unless it shortens the squared distance by more
    // than 0.1. From a distance of 1 a step gains only about 0.027, so the ant keeps aiming at the
    // target, without draws, until it arrives.
    ant.previousDistance2 = ant.distance2 - 0.1;
    return;
  }
  const double r = next(generator);
  if (r < p.turnChance) {
    // Spreads the draw over -maxChange to +maxChange: with turnChance 0.4, r = 0.1 gives minus
    // half of maxChange.
    double delta = ant.maxChange * (r / p.turnChance * 2.0) - ant.maxChange;
    const double lateral = std::sin(delta) * s;
    ant.lateralDrift += lateral;
    if (std::fabs(ant.lateralDrift) >= ant.width) {
      // The drift already holds `lateral`, so taking it off twice counts the turn to the other
      // side. With width 0.05, a drift of 0.045 and a lateral of 0.01 make 0.055, which becomes
      // 0.035.
      ant.lateralDrift += -2.0 * lateral;
      delta = -1.0 * delta;
    }
    ant.direction = ant.baseDirection + delta;
  }
  ant.previousDistance2 = ant.distance2;
}

void receive(const Event& e) {
  Ant& ant = ants[e.ant];
  if (e.kind == AMC) {
    ant.active = true;
    return;
  }
  // Dropped without a successor. An ant that has just begun to rest still gets the ANI scheduled
  // below, and this ends that chain, so that only the one from rest() goes on.
  if (!ant.active) return;
  const double s = (1.0 / stepsPerSecond) * speed;
  if (ant.block == searchBlock)
    searchStep(ant, s);
  else
    walkStep(e.ant, s);
  schedule(e.ant, ANI, 1.0 / stepsPerSecond);
}

void layOutFood() {
  const int bad = p.bad > 0 ? p.bad : 0;
  const int good = p.good > 0 ? p.good : 0;
  // The extra element keeps the size above zero when there is no food.
  foodX = static_cast<double*>(std::malloc(sizeof(double) * static_cast<size_t>(bad + good + 1)));
  foodY = static_cast<double*>(std::malloc(sizeof(double) * static_cast<size_t>(bad + good + 1)));
  badList = static_cast<int*>(std::malloc(sizeof(int) * static_cast<size_t>(bad + 1)));
  goodList = static_cast<int*>(std::malloc(sizeof(int) * static_cast<size_t>(good + 1)));
  const double foodAreaRadius = 0.4;
  double g = generatorStart;
  // Bad food lies in a ring from a third of the radius to the whole of it. A first draw of 0.408
  // gives a distance of about 0.242.
  for (int i = 0; i < bad; ++i) {
    const double low = foodAreaRadius / 3.0;
    const double d = low + next(g) * (foodAreaRadius - low);
    const double a = 0.0 + next(g) * (twoPi - 0.0);
    const double angle = std::fmod(a, twoPi);
    foodX[i] = d * std::cos(angle);
    foodY[i] = d * std::sin(angle);
    badList[i] = i;
  }
  badCount = bad;
  // Good food starts the sequence afresh, so its places do not depend on how much bad food there
  // is.
  g = generatorStart;
  for (int i = 0; i < good; ++i) {
    // An offset from -0.025 to 0.025, so the good food fills a small square around (0.25, -0.25).
    const double dx = next(g) * 2.0 * 0.025 - 0.025;
    const double dy = next(g) * 2.0 * 0.025 - 0.025;
    const double x = 0.25 + dx;
    const double y = -0.25 + dy;
    const double radius = std::sqrt(x * x + y * y);
    const double angle = std::fmod(angleOf(x, y), twoPi);
    foodX[bad + i] = radius * std::cos(angle);
    foodY[bad + i] = radius * std::sin(angle);
    goodList[i] = bad + i;
  }
  goodCount = good;
  spotSet = false;
}

// Cuts off fractions of a millisecond and pads with spaces: 3725.5 is written as " 1: 2: 5.500".
void writeTime(std::FILE* out, double t) {
  const long s = static_cast<std::int32_t>(t);
  const long ms = static_cast<std::int32_t>((t - static_cast<double>(s)) * 1000.0);
  std::fprintf(out, "%2ld:%2ld:%2ld.%3ld", s / 3600, (s % 3600) / 60, (s % 3600) % 60, ms);
}

}  // namespace

void plainStart(const PlainParameters& parameters) {
  plainStop();
  p = parameters;
  // The upper 52 bits of the mixed seed, doubled plus one and scaled by 2^-53, give an odd
  // multiple of 2^-53, strictly between 0 and 1 and exact in a double.
  generatorStart =
      p.seeded ? std::ldexp(static_cast<double>(2 * (splitMix64(p.seed) >> 12) + 1), -53) : 0.5;
  layOutFood();
  generator = generatorStart;
  antCount = p.ants > 0 ? p.ants : 0;
  ants = static_cast<Ant*>(std::calloc(static_cast<size_t>(antCount) + 1, sizeof(Ant)));
  const double delay = p.delay > 0.0 ? p.delay : 0.0;
  // With no delay all first events are at time 0, and the last scheduled goes first: three ants
  // move in the order 2, 1, 0. With a delay of 1 they go 0, 1, 2.
  for (int i = 0; i < antCount; ++i) schedule(i, ANI, i * delay);
  for (int i = 0; i < antCount; ++i) {
    ants[i].food = -1;
    ants[i].state = foraging;
    // Needs the food laid out and the generator set, since no spot is known yet and each ant draws
    // its first direction here, in index order.
    chooseNextAction(ants[i]);
    ants[i].active = true;
  }
}

// Carries on where the last call stopped. It returns fewer than `events` only when the heap runs
// empty.
std::uint64_t plainDispatch(std::uint64_t events, std::FILE* trace) {
  std::uint64_t done = 0;
  for (; done < events && heapSize > 0; ++done) {
    const Event e = takeFirst();
    // Set before receive(), because schedule() adds its delays to it.
    now = e.time;
    receive(e);
    ++dispatched;
    if (trace) {
      // The line shows the ant as the event left it, numbered from 1; 17 digits give each double
      // back exactly.
      const Ant& ant = ants[e.ant];
      std::fprintf(trace, "%.17g %s DSAnt[%d] %.17g %.17g %.17g %d %d\n", now,
                   e.kind == ANI ? "ANI" : "AMC", e.ant + 1, ant.x, ant.y, ant.direction, ant.state,
                   ant.active ? 1 : 0);
    }
  }
  return done;
}

void plainEndLines(std::FILE* out) {
  std::fprintf(out, "# end %llu good=%d bad=%d\n", static_cast<unsigned long long>(dispatched),
               goodCount, badCount);
  if (dispatched == 0) {
    std::fputs("Zeit:\n", out);  // the control window's first text
    return;
  }
  std::fputs(" Zeit  ", out);
  writeTime(out, now);
  std::fputc('\n', out);
}

// May be called before any start or twice over, since freeing null does nothing. Clearing heapRoom
// with the heap makes schedule() allocate afresh.
void plainStop() {
  std::free(ants);
  std::free(foodX);
  std::free(foodY);
  std::free(badList);
  std::free(goodList);
  std::free(heap);
  ants = nullptr;
  foodX = foodY = nullptr;
  badList = goodList = nullptr;
  heap = nullptr;
  heapSize = heapRoom = 0;
  insertions = 0;
  now = 0.0;
  dispatched = 0;
}
