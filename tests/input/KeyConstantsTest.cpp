// The key constants scripts name keys by.
#include "core/Input/KeyCodes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Walks the constant table as a plain array between its begin and end pointers, and checks lookups
// both by name and by code. Names are unique but codes are not: 160 names over 144 codes leave 16
// names that repeat a code. Table order matters, because it decides which name a code gives back.
TEST(KeyConstants, TableHas160NamesFor144Keys) {
    std::set<std::string> names;
    std::set<int> codes;
    for (const tessel::KeyConstant* k = tessel::KeyConstantsBegin(); k != tessel::KeyConstantsEnd(); ++k) {
        names.insert(k->name);
        codes.insert(k->code);
        EXPECT_EQ(std::string(k->name).rfind("DIK_", 0), 0u) << k->name;
        EXPECT_GE(k->code, 1);
        EXPECT_LE(k->code, 255);
    }
    EXPECT_EQ(tessel::KeyConstantsEnd() - tessel::KeyConstantsBegin(), 160);
    EXPECT_EQ(names.size(), 160u);
    EXPECT_EQ(codes.size(), 144u);
}

TEST(KeyConstants, KnownValuesAndSecondNames) {
    struct Known {
        const char* name;
        int code;
    };
    const Known known[] = {{"DIK_ESCAPE", 1},      {"DIK_RETURN", 28},  {"DIK_SPACE", 57},     {"DIK_F12", 88},
                           {"DIK_RCONTROL", 157},  {"DIK_MEDIASELECT", 237}, {"DIK_BACK", 14}, {"DIK_BACKSPACE", 14},
                           {"DIK_NEXT", 209},      {"DIK_PGDN", 209},   {"DIK_GRAVE", 0x29},   {"DIK_CIRCUMFLEX", 0x90},
                           {"DIK_LALT", 0x38},     {"DIK_RALT", 0xB8},  {"DIK_NUMPADENTER", 0x9C}};
    for (const Known& k : known) EXPECT_EQ(tessel::FindKeyCode(k.name), k.code) << k.name;
    EXPECT_EQ(tessel::FindKeyCode("DIK_NOSUCHKEY"), -1);
    // A null name is answered like an unknown one, with -1, which no key uses since codes start at
    // 1.
    EXPECT_EQ(tessel::FindKeyCode(nullptr), -1);
    // DIK_BACK and DIK_BACKSPACE both stand for 14, and the lookup by code must settle on the
    // first.
    EXPECT_STREQ(tessel::FindKeyName(14), "DIK_BACK");
    EXPECT_EQ(tessel::FindKeyName(0), nullptr);
    EXPECT_EQ(tessel::FindKeyName(300), nullptr);
}

TEST(KeyConstants, FirstAndLastInRegistrationOrder) {
    EXPECT_STREQ(tessel::KeyConstantsBegin()->name, "DIK_ESCAPE");
    EXPECT_STREQ((tessel::KeyConstantsEnd() - 1)->name, "DIK_CIRCUMFLEX");
    // Index 143 is the 144th entry, so 16 more follow it.
    EXPECT_STREQ((tessel::KeyConstantsBegin() + 143)->name, "DIK_MEDIASELECT");
}

}  // namespace
