/*
 * Compares strings byte by byte with only A-Z folded, whatever the locale.
 */
#include "platform/text.h"

#include <algorithm>

namespace platform {

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool EqualIgnoringCase(const std::string& a, const std::string& b)
{
    // Sizes go first, since std::equal reads a.size() characters from b.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

}  // namespace platform
