#pragma once
// A horizontal scroll bar scripts may make: a control with nothing of its own beyond the base (it is drawn
// and answers as an empty control would).
#include "core/GUI/DXControl.h"

namespace tessel {

class DXHScrollbar : public DXControl {};

}  // namespace tessel
