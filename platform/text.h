#pragma once
// Names compared as the content means them: file names, effect semantics, technique and parameter names match
// without regard to ASCII case.
#include <string>

namespace platform {

bool EqualIgnoringCase(const std::string& a, const std::string& b);

}  // namespace platform
