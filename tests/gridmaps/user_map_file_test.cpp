// Decoding and encoding the records of "USERMAPS.DAT": names, counts and maps out of damaged
// bytes come out as blanks, counts in range, or a refusal.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <variant>
#include <vector>

#include "gridmaps/user_map_file.h"

namespace lm {
namespace {

// Pads the start with fill up to USER_MAP_RECORD_LEN, and truncates it to that length if it is
// longer.
std::string record_of(const std::string& start, char fill = '\0') {
    std::string record = start;
    record.resize(USER_MAP_RECORD_LEN, fill);
    return record;
}

// The expected values fit name record (e - 1) / 5 + 2 with offset (e - 1) % 5 * 20, and bits
// record 2e + 13. For example, entry 60 gives record 13, offset 80 and bits record 133.
TEST(UserMapFile, WhereEachEntryLies) {
    EXPECT_EQ(user_map_name_record(2), 2);
    EXPECT_EQ(user_map_name_offset(2), 20);
    EXPECT_EQ(user_map_name_record(6), 3);
    EXPECT_EQ(user_map_name_offset(6), 0);
    EXPECT_EQ(user_map_name_record(60), 13);
    EXPECT_EQ(user_map_name_offset(60), 80);
    EXPECT_EQ(user_map_bits_record(2), 17);
    EXPECT_EQ(user_map_bits_record(60), 133);
}

TEST(UserMapFile, TheCountIsBroughtIntoOneToSixty) {
    // The count is read from the record's first byte. A 0 is raised to 1, and anything above 60 is
    // lowered to 60.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {2, 2}, {60, 60}, {61, 60}, {255, 60}};
    for (const auto& [byte, count] : cases)
        EXPECT_EQ(user_map_entry_count(record_of(std::string(1, static_cast<char>(byte)))), count) << byte;
    // An empty record reads as a count byte of 0 and so also gives 1.
    EXPECT_EQ(user_map_entry_count(""), 1);
}

TEST(UserMapFile, NamesNeverWrittenAndControlBytesShowAsBlanks) {
    // The vector holds name records 2 to 13 in order, so records[0] holds entries 1 to 5 and
    // records[11] holds entries 56 to 60.
    std::vector<std::string> records(12, std::string(USER_MAP_RECORD_LEN, '\0'));
    records[0].replace(20, 20, "HEART               ");
    // Carriage return, form feed and escape become blanks, and the 14 NUL bytes after them do too,
    // which gives "A B C" plus 15 blanks.
    records[0].replace(40, 20, std::string("A\rB\x0c" "C\x1b", 6) + std::string(14, '\0'));
    // A byte of 128 or above is not a control byte, so it is kept as it is.
    records[11].replace(80, 20, "\xb0LAST ENTRY         ");
    const auto names = user_map_names(records);
    EXPECT_EQ(names[2], "HEART               ");
    EXPECT_EQ(names[3], "A B C               ");
    EXPECT_EQ(names[4], std::string(20, ' '));
    EXPECT_EQ(names[60], "\xb0LAST ENTRY         ");
    // Missing records read as NUL bytes.
    const auto none = user_map_names({});
    for (int e = 1; e <= MAP_LIST_MAX; ++e) EXPECT_EQ(none[static_cast<size_t>(e)], std::string(20, ' '));
}

TEST(UserMapFile, ASizeOutsideFiveToThirtyNineOrABadEntryIsRefused) {
    const std::string bits(USER_MAP_BITS_LEN, '\0');
    for (int size : {0, 4, 40, 200, 255}) {
        std::string sizes = record_of("");
        // The size of entry e is the byte at index e - 1, so index 1 holds entry 2's size.
        sizes[1] = static_cast<char>(size);
        const auto decoded = decode_user_map(sizes, bits, 2);
        ASSERT_TRUE(std::holds_alternative<UserMapRefusal>(decoded)) << size;
        // Every refusal carries a reason that is not empty.
        EXPECT_FALSE(std::get<UserMapRefusal>(decoded).reason.empty());
    }
    // All 61 bytes hold 5, so every size is valid. The refusals below therefore come from the
    // entry number alone, and entry 1 is refused too.
    std::string sizes = record_of(std::string(61, '\x05'));
    for (int entry : {-1, 0, 1, 61, 1000})
        EXPECT_TRUE(std::holds_alternative<UserMapRefusal>(decode_user_map(sizes, bits, entry))) << entry;
    // Short records read as NUL bytes: a size of 0 is refused, short bits are cells that are on.
    EXPECT_TRUE(std::holds_alternative<UserMapRefusal>(decode_user_map("", bits, 2)));
    const auto decoded = decode_user_map(sizes, "", 2);
    ASSERT_TRUE(std::holds_alternative<UserMap>(decoded));
    // A 5-cell map that reads no bits has all 5 × 5 = 25 cells on.
    EXPECT_EQ(std::get<UserMap>(decoded).square.on_count(), 25);
}

TEST(UserMapFile, RandomBytesGiveARefusalOrAMapTheEditorCanHold) {
    // A fixed seed makes every run draw the same inputs, so a failure can be repeated.
    std::mt19937 random(20261214);
    auto bytes = [&](size_t count) {
        std::string text(count, '\0');
        for (char& c : text) c = static_cast<char>(random() & 0xFF);
        return text;
    };
    int maps = 0;
    for (int i = 0; i < 2000; ++i) {
        // The lengths run from 0 to 119 and from 0 to 219, so there are records both shorter and
        // longer than needed. The entries run from -5 to 64, past both ends of the valid range.
        const std::string sizes = bytes(random() % 120);
        const std::string bits = bytes(random() % 220);
        const int entry = static_cast<int>(random() % 70) - 5;
        const auto decoded = decode_user_map(sizes, bits, entry);
        // A decoded map must keep a size the editor accepts, with its square matching that size.
        if (const auto* map = std::get_if<UserMap>(&decoded)) {
            ++maps;
            ASSERT_GE(map->size, 5);
            ASSERT_LE(map->size, 39);
            ASSERT_EQ(map->square.size(), map->size);
        }
        for (const std::string& name : user_map_names({bytes(100), bytes(random() % 100)})) {
            for (char c : name) ASSERT_FALSE(c >= 0 && c < 32) << "a control byte in a shown name";
        }
    }
    // At least one of the 2000 draws must decode, so the test checks maps as well as refusals.
    EXPECT_GT(maps, 0);
}

TEST(UserMapFile, EveryMapRoundTripsThroughItsTwoHundredBytes) {
    for (int n = 5; n <= 39; ++n) {
        GridMapSquare square(n);
        for (int x = 1; x <= n; ++x)
            for (int y = 1; y <= n; ++y) square.set_off(x, y, (x * 7 + y * 3 + n) % 5 == 0 || x == n || y == 1);
        const std::string bits = user_map_bits_field(square);
        ASSERT_EQ(bits.size(), 200u);
        // Every byte past the bits that an n-cell map needs must stay NUL.
        EXPECT_EQ(bits.find_first_not_of('\0', static_cast<size_t>(grid_map_bits_length(n))), std::string::npos) << n;
        std::string sizes = record_of("");
        // Entry 8's size is the byte at index 7.
        sizes[7] = static_cast<char>(n);
        const auto decoded = decode_user_map(sizes, bits, 8);
        ASSERT_TRUE(std::holds_alternative<UserMap>(decoded)) << n;
        EXPECT_EQ(std::get<UserMap>(decoded).size, n);
        EXPECT_EQ(std::get<UserMap>(decoded).square, square) << n;
    }
}

TEST(UserMapFile, TheTopRowOffOfAFiveSquarePacksIntoItsFirstFourBytes) {
    GridMapSquare square(5);
    for (int x = 1; x <= 5; ++x) square.set_off(x, 1, true);
    const std::string bits = user_map_bits_field(square);
    // This checks the exact packed bytes for the top row, with the fourth byte 0.
    EXPECT_EQ(bits.substr(0, 4), std::string("\x21\x84\x10\x00", 4));
    // The header record for count 2 is the count byte followed by 99 blanks, 100 bytes in all.
    EXPECT_EQ(user_map_header_record(2), "\x02" + std::string(99, ' '));
}

}  // namespace
}  // namespace lm
