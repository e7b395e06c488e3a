#include <gtest/gtest.h>

#include <string>

#include "classlib/dictionary.h"
#include "classlib/strng.h"

namespace classlib {
namespace {

TEST(Dictionary, KeepsTheFirstOfTwoEqualKeys) {
  Dictionary dictionary;
  String key1("DSAnt[1]"), key2("DSAnt[1]"), first("first"), second("second");
  EXPECT_TRUE(dictionary.add(new Association(key1, first)));
  EXPECT_FALSE(dictionary.add(new Association(key2, second)));
  ASSERT_NE(dictionary.lookup(String("DSAnt[1]")), nullptr);
  EXPECT_EQ(&dictionary.lookup(String("DSAnt[1]"))->value(), &first);
  EXPECT_EQ(dictionary.itemsInContainer(), 1u);
  EXPECT_EQ(dictionary.lookup(String("DSAnt[2]")), nullptr);
}

TEST(Dictionary, YieldsPairsInEntryOrderWhateverTheirHashes) {
  Dictionary dictionary(10);
  std::vector<std::unique_ptr<String>> keys;
  const int count = 1000;
  for (int i = count; i >= 1; --i) {
    keys.push_back(std::make_unique<String>("DSAnt[" + std::to_string(i) + "]"));
    dictionary.add(new Association(*keys.back(), *keys.back()));
  }
  int expected = count;
  for (const Association& pair : dictionary) {
    EXPECT_EQ(static_cast<const String&>(pair.key()).view(), "DSAnt[" + std::to_string(expected) + "]");
    --expected;
  }
  EXPECT_EQ(expected, 0);
  dictionary.flush();
  EXPECT_TRUE(dictionary.isEmpty());
  EXPECT_EQ(dictionary.lookup(*keys.front()), nullptr);
}

}  // namespace
}  // namespace classlib
