#include "core/GUI/ValueRange.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace tessel {

void ValueRange::SetRange(int min, int max) {
    min_ = min;
    max_ = max;
    SetValue(value_);
}

void ValueRange::SetValue(int value) {
    if (value < min_ || min_ > max_)
        value_ = min_;
    else
        value_ = value > max_ ? max_ : value;
}

int ValueRange::Stepped(int delta) const {
    const std::int64_t moved = std::int64_t{value_} + delta;
    return static_cast<int>(std::max<std::int64_t>(INT_MIN, std::min<std::int64_t>(INT_MAX, moved)));
}

float ValueRange::Offset(int travel) const {
    if (max_ <= 0) return 0.0f;
    return static_cast<float>(travel) / static_cast<float>(max_) * static_cast<float>(value_);
}

// The cells lie in order along the travel, so the search starts just before the cell the coordinate falls
// in rather than at min: a range as wide as a script may give is never walked value by value. Double
// precision keeps the cells of such a range apart.
int ValueRange::ValueAt(float origin, int travel, int coordinate) const {
    if (min_ > max_ || max_ <= 0 || travel <= 0) return value_;
    const double step = static_cast<double>(travel) / max_;
    const double at = coordinate;
    const double guess = std::floor((at - origin) / step) - 2.0;
    std::int64_t v = static_cast<std::int64_t>(std::max<double>(min_, std::min<double>(guess, max_)));
    for (; v <= max_; ++v) {
        const double t = origin + static_cast<double>(v) * step;
        if (t > at) break;
        if (at <= t + step) return static_cast<int>(v);
    }
    return value_;
}

}  // namespace tessel
