#pragma once
// The key constants scripts name keys by ("DIK_ESCAPE" = 1, ...): PC scan codes, in the order the
// script binding registers them as globals. 160 names for 144 keys: the last sixteen are second names.
#include <cstddef>

namespace tessel {

struct KeyConstant {
    const char* name;
    int code;
};

constexpr std::size_t kKeyConstantCount = 160;

// The table, as [begin, end) in registration order.
const KeyConstant* KeyConstantsBegin();
const KeyConstant* KeyConstantsEnd();

// The code of a name such as "DIK_RETURN"; -1 when no key has that name.
int FindKeyCode(const char* name);
// The first name listed for a code (so "DIK_BACK", not "DIK_BACKSPACE"); null when none.
const char* FindKeyName(int code);

}  // namespace tessel
