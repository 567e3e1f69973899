#pragma once
// The lobby's lists come from scripts: a script sets a global table whose values are strings.
// Reading one never throws; whatever is wrong with it is reported on standard error, naming the
// script and the list, and the rest is still read.
#include <string>
#include <vector>

// The string values of the global table, in Lua's traversal order. A missing table is reported
// and gives no values; a value that is not a string is reported and left out.
std::vector<std::string> ReadScriptStringList(const std::string& global, const std::string& script);
// Makes the global nil (read and written raw), so a script that fails leaves no value of an
// earlier run behind.
void ClearScriptGlobal(const std::string& global);
