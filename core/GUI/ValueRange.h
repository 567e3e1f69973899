#pragma once
// The value of a scroll bar or a slider and the range it is kept in, with the arithmetic both share. Their
// travel (the track less the thumb or knob, in pixels) is shared out among the values up to max, so value v
// sits travel / max × v from the start of the travel, and a cursor picks the first value whose cell of one
// step holds it. A max of 0 or less has no steps: the thumb or knob stays at the start and the cursor picks
// nothing.
namespace tessel {

class ValueRange {
public:
    // Stores the range and clamps the value into it.
    void SetRange(int min, int max);
    // Stores the value clamped into min..max (min when the range is empty, min > max).
    void SetValue(int value);
    int GetValue() const { return value_; }
    int GetMin() const { return min_; }
    int GetMax() const { return max_; }

    // The value moved by `delta`, saturating at the ends of int (not clamped into the range).
    int Stepped(int delta) const;
    // travel / max × value; 0 when max <= 0.
    float Offset(int travel) const;
    // The first v from min to max with origin + v × step <= coordinate <= origin + v × step + step, where
    // step = travel / max. The current value when none matches, and when min > max, max <= 0 or the travel
    // is not positive.
    int ValueAt(float origin, int travel, int coordinate) const;

private:
    int value_ = 0;
    int min_ = 0;
    int max_ = 0;
};

}  // namespace tessel
