#include <gtest/gtest.h>

#include <string>

#include "platform/classlib/dictionary.h"
#include "platform/classlib/strng.h"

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
    EXPECT_EQ(static_cast<const String&>(pair.key()).view(),
              "DSAnt[" + std::to_string(expected) + "]");
    --expected;
  }
  EXPECT_EQ(expected, 0);
  dictionary.flush();
  EXPECT_TRUE(dictionary.isEmpty());
  EXPECT_EQ(dictionary.lookup(*keys.front()), nullptr);
}

TEST(Dictionary, DetachTakesOutOnlyThePairAndKeepsTheOrderOfTheRest) {
  Dictionary dictionary;
  String a("a"), b("b"), c("c"), value("value");
  for (String* key : {&a, &b, &c}) dictionary.add(new Association(*key, value));
  EXPECT_TRUE(dictionary.detach(String("b")));
  EXPECT_FALSE(dictionary.detach(String("b")));
  EXPECT_EQ(dictionary.lookup(b), nullptr);
  EXPECT_EQ(dictionary.itemsInContainer(), 2u);
  std::string order;
  for (const Association& pair : dictionary) order += static_cast<const String&>(pair.key()).view();
  EXPECT_EQ(order, "ac");
  EXPECT_EQ(b.view(), "b");  // the key itself stays
  EXPECT_TRUE(dictionary.add(new Association(b, value)));
  order.clear();
  for (const Association& pair : dictionary) order += static_cast<const String&>(pair.key()).view();
  EXPECT_EQ(order, "acb");
}

// Texts hash by their contents; a finer index by their length alone still
// finds equal keys, so the dictionary behaves the same, whatever the index.
TEST(Dictionary, AFinerKeyIndexKeepsWhatTheDictionaryDoes) {
  const Dictionary::KeyIndex byLength = [](const Object& key) {
    return static_cast<const String&>(key).view().size();
  };
  for (const Dictionary::KeyIndex index : {Dictionary::KeyIndex{nullptr}, byLength}) {
    Dictionary dictionary(111, index);
    String a("ab"), b("cd"), again("ab"), c("efg"), first("first"), second("second");
    EXPECT_TRUE(dictionary.add(new Association(a, first)));
    EXPECT_TRUE(dictionary.add(new Association(b, first)));
    EXPECT_FALSE(dictionary.add(new Association(again, second)));  // the first key wins
    EXPECT_TRUE(dictionary.add(new Association(c, second)));
    EXPECT_EQ(&dictionary.lookup(String("ab"))->value(), &first);
    EXPECT_EQ(dictionary.lookup(String("ba")), nullptr);
    EXPECT_TRUE(dictionary.detach(String("cd")));
    std::string order;
    for (const Association& pair : dictionary)
      order += static_cast<const String&>(pair.key()).view();
    EXPECT_EQ(order, "abefg");
  }
}

}  // namespace
}  // namespace classlib
