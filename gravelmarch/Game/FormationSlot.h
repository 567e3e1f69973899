#pragma once
// One member's place in a leader's formation: the member's id and where it should stand.
struct FormationSlot {
    int memberId = -1;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
