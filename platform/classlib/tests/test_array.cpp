#include <gtest/gtest.h>

#include "platform/classlib/array.h"
#include "platform/classlib/strng.h"

namespace classlib {
namespace {

// Counts its destructions so ownership can be observed.
class Tracked : public String {
 public:
  Tracked(const char* text, int& destroyed) : String(text), destroyed_(destroyed) {}
  ~Tracked() override { ++destroyed_; }

 private:
  int& destroyed_;
};

std::string contents(const Array& array) {
  std::string text;
  for (const Object& element : array) text += static_cast<const String&>(element).c_str();
  return text;
}

TEST(Array, KeepsOrderAcrossDetachAndLeavesTheSlotEmpty) {
  Array array(3);
  String a("a"), b("b"), c("c");
  array.ownsElements(false);
  array.add(&a).add(&b).add(&c);
  EXPECT_EQ(contents(array), "abc");
  EXPECT_TRUE(array.detach(&b));
  EXPECT_FALSE(array.detach(&b));
  EXPECT_EQ(contents(array), "ac");
  EXPECT_EQ(array.objectAt(0), &a);
  EXPECT_EQ(array.objectAt(1), nullptr);
  EXPECT_EQ(array.objectAt(2), &c);
  EXPECT_EQ(array.objectAt(3), nullptr);  // the last slot was never filled
  EXPECT_EQ(array.objectAt(4), nullptr);  // beyond the upper bound
  EXPECT_EQ(array.itemsInContainer(), 2u);
  EXPECT_EQ(array.upperBound(), 3);
}

TEST(Array, OwningArrayDestroysWhatItHoldsButNotWhatWasDetached) {
  int destroyed = 0;
  auto* kept = new Tracked("k", destroyed);
  auto* detached = new Tracked("d", destroyed);
  {
    Array array(1);
    array.add(kept).add(detached);
    array.detach(detached);
  }
  EXPECT_EQ(destroyed, 1);
  delete detached;
  EXPECT_EQ(destroyed, 2);
}

TEST(Array, GrowsByItsDeltaWhenAllowed) {
  Array array(0, 0, 2);
  array.ownsElements(false);
  String s("x");
  for (int i = 0; i < 5; ++i) array.add(&s);
  EXPECT_EQ(array.itemsInContainer(), 5u);
  EXPECT_GE(array.upperBound(), 4);
}

TEST(ArrayDeathTest, AddingToAFullFixedArrayIsTheLibrarysFatalError) {
  EXPECT_EXIT(
      {
        Array array(0);
        array.ownsElements(false);
        String s("x");
        array.add(&s).add(&s);
      },
      testing::ExitedWithCode(2), "Fatal error from class library:");
}

}  // namespace
}  // namespace classlib
