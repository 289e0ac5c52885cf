// Key lists as --keys and --seeds take them.
#include "tools/quiltra/settings/KeyList.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyLists, RangesListsAndBothMixed) {
    using Keys = std::vector<std::uint32_t>;
    // Ranges include both ends, and lists and ranges may be mixed.
    EXPECT_EQ(parseKeyList("3,7,9"), Keys({3, 7, 9}));
    EXPECT_EQ(parseKeyList("1-4"), Keys({1, 2, 3, 4}));
    EXPECT_EQ(parseKeyList("1-3,10,20-21"), Keys({1, 2, 3, 10, 20, 21}));
    // Keys are unsigned 32-bit: 0 and 4294967295 are accepted, and 4294967296 is refused.
    EXPECT_EQ(parseKeyList("4294967295"), Keys({4294967295u}));
    EXPECT_EQ(parseKeyList("4294967294-4294967295"), Keys({4294967294u, 4294967295u}));
    EXPECT_EQ(parseKeyList("0"), Keys({0}));
    // Refused: empty parts, a reversed range, a leading minus or plus, spaces, chains of ranges
    // and fractions.
    for (const char* bad :
         {"", "3-1", "1,", ",1", "1-", "-1", "4294967296", "1-2-3", "a", "1.5", " 1", "+1"}) {
        EXPECT_FALSE(parseKeyList(bad)) << "\"" << bad << "\"";
    }
}

TEST(KeyLists, AtMostTheKeysAskedFor) {
    // The second argument caps the number of keys; repeated keys count, so "1-99,5,6" makes 101.
    EXPECT_TRUE(parseKeyList("1-100", 100));
    EXPECT_FALSE(parseKeyList("1-101", 100));
    EXPECT_FALSE(parseKeyList("1-99,5,6", 100));
    // A range too wide for the cap must be refused without building the list of keys.
    EXPECT_FALSE(parseKeyList("0-4294967295", 100)) << "no list of four billion keys";
}

} // namespace
