/*
 * Checks the built-in slot table: slots_by_number gathers it into a map keyed by slot number and
 * reports any number given twice. The test then requires slots 1 to 100 to be filled with distinct
 * plain .mp3 names, slots 141 and 142 to carry the transport titles with no file, and no other
 * slot to be used.
 */
#include "assets/default_store_slots.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

std::map<int, DefaultSlot> slots_by_number() {
    std::map<int, DefaultSlot> out;
    for (const DefaultSlot& s : default_store_slots()) {
        // emplace keeps the first record for a number and returns false in .second for a repeat,
        // so each repeat is reported.
        EXPECT_TRUE(out.emplace(s.slot, s).second) << "slot " << s.slot << " appears twice";
    }
    return out;
}

TEST(DefaultStoreSlots, FillsTheFiveThemedPagesAndNamesTheTransportButtons) {
    const auto slots = slots_by_number();
    std::set<std::string> files;
    for (int slot = 1; slot <= 100; ++slot) {
        auto it = slots.find(slot);
        ASSERT_NE(it, slots.end()) << "slot " << slot << " is empty";
        const std::string title = it->second.title, file = it->second.file;
        EXPECT_FALSE(title.empty()) << "slot " << slot;
        EXPECT_LE(title.size(), 18u) << "slot " << slot << ": a title of more than six characters overflows its button";
        // This is an ASSERT so that substr below never runs on a shorter name; a name of exactly
        // ".mp3" also stops here.
        ASSERT_GT(file.size(), 4u) << "slot " << slot;
        EXPECT_EQ(file.substr(file.size() - 4), ".mp3") << "slot " << slot;
        EXPECT_EQ(file.find_first_of("/\\"), std::string::npos) << "slot " << slot << ": a plain name inside music";
        EXPECT_TRUE(files.insert(file).second) << file << " fills two slots";
    }
    struct Transport { int slot; const char* title; };
    for (const Transport& t : {Transport{141, "停止"}, Transport{142, "继续"}}) {
        auto it = slots.find(t.slot);
        ASSERT_NE(it, slots.end()) << "slot " << t.slot;
        EXPECT_STREQ(it->second.title, t.title);
        EXPECT_STREQ(it->second.file, "");
    }
    for (const auto& [slot, record] : slots) {
        EXPECT_TRUE(slot <= 100 || slot == 141 || slot == 142)
            << "slot " << slot << " must stay empty (the custom page and the hotkey-only slots are the user's)";
    }
}

}  // namespace
