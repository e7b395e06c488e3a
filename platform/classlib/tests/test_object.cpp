#include <gtest/gtest.h>

#include <sstream>

#include "platform/classlib/strng.h"

namespace classlib {
namespace {

TEST(String, ComparesAndPrintsItsText) {
  String a("abc"), b("abc"), c("abd");
  EXPECT_TRUE(a.equals(b));
  EXPECT_FALSE(a.equals(c));
  EXPECT_EQ(a.hash(), b.hash());
  EXPECT_TRUE(a.lessThan(c));
  EXPECT_FALSE(c.lessThan(a));
  std::ostringstream out;
  out << a;
  EXPECT_EQ(out.str(), "abc");
}

TEST(Object, IterationOfAPlainObjectVisitsItself) {
  String a("a");
  int visits = 0;
  a.forEach([](Object&, void* count) { ++*static_cast<int*>(count); }, &visits);
  EXPECT_EQ(visits, 1);
  EXPECT_EQ(a.firstThat([](const Object&, void*) { return false; }, nullptr), nullptr);
  EXPECT_EQ(a.lastThat([](const Object&, void*) { return true; }, nullptr), &a);
  EXPECT_EQ(endOfIteration().isA(), classEndOfIteration);
}

}  // namespace
}  // namespace classlib
