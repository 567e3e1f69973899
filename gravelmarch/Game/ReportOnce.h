#pragma once
// Reports broken content on standard error once per key: a fault met every frame, by every unit,
// is said once and the world goes on.
#include <string>

// Prints the message (and a line end) the first time the key is seen; false when it was seen before.
bool ReportOnce(const std::string& key, const std::string& message);
