/*
 * Checks that KeyAutomaton reports exactly the keys that occur in a text, first on picked overlaps
 * and then against std::string::find on random strings. Found turns the bit set written by Scan
 * into ascending key ids, so both tests can compare plain lists.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "catalog/series/footprint_matching_automaton.h"

namespace torv::catalog {
namespace {

std::vector<std::size_t> Found(const KeyAutomaton& automaton, const std::string& text) {
  // Passed in empty, so Scan has to size it for all keys even when the text is empty; the loop
  // below indexes it unchecked. Key 70 is bit 6 of word 1.
  std::vector<std::uint64_t> bits;
  automaton.Scan(text, bits);
  std::vector<std::size_t> ids;
  for (std::size_t id = 0; id < automaton.KeyCount(); ++id)
    if (bits[id / 64] >> (id % 64) & 1) ids.push_back(id);
  return ids;
}

TEST(KeyAutomatonTest, FindsOverlappingNestedAndRepeatedKeys) {
  // Suffix keys ("he" in "she"), keys inside keys, a duplicate and an empty key.
  const KeyAutomaton automaton({"he", "she", "his", "hers", "", "he",
                                "\xC2\xC0"
                                "57-"});
  // she, he and hers all occur in ushers; he is listed under both its ids, 0 and 5, and the empty
  // key 4 is not reported.
  EXPECT_EQ(Found(automaton, "ushers"), (std::vector<std::size_t>{0, 1, 3, 5}));
  EXPECT_EQ(Found(automaton, "hi"), (std::vector<std::size_t>{}));
  EXPECT_EQ(Found(automaton, ""), (std::vector<std::size_t>{}));
  EXPECT_EQ(Found(automaton,
                  "\xC2\xC0"
                  "57-35 this"),
            (std::vector<std::size_t>{2, 6}));
  // Bytes differ in case: no folding.
  EXPECT_EQ(Found(automaton,
                  "SHE \xE2\xE0"
                  "57-"),
            (std::vector<std::size_t>{}));
}

// Against a plain search, over many keys, on texts built from their pieces.
TEST(KeyAutomatonTest, AgreesWithPlainSearch) {
  std::mt19937 random(7);
  // Six different bytes only, so that short keys recur and overlap often.
  const std::string alphabet = "ab-1\xC0\xE0";
  auto text = [&](std::size_t length) {
    std::string s;
    for (std::size_t i = 0; i < length; ++i) s += alphabet[random() % alphabet.size()];
    return s;
  };
  std::vector<std::string> keys;
  for (int i = 0; i < 300; ++i) keys.push_back(text(1 + random() % 5));
  const KeyAutomaton automaton(keys);
  for (int row = 0; row < 500; ++row) {
    const std::string description = text(random() % 40);
    std::vector<std::size_t> expected;
    for (std::size_t id = 0; id < keys.size(); ++id)
      if (description.find(keys[id]) != std::string::npos) expected.push_back(id);
    ASSERT_EQ(Found(automaton, description), expected) << description;
  }
}

}  // namespace
}  // namespace torv::catalog
