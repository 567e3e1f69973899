#pragma once
// A timed change to one unit, kept by StatusManager. The unit is named by id and looked up at
// every use, so a status never reaches a unit that has left the world.
#include "core/Timer.h"

class BaseUnit;

class Status {
public:
    Status(int type, int objectId, float duration);
    virtual ~Status() = default;
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    // Applies the change; the base restarts the timer.
    virtual void Start() { m_timer.Reset(); }
    // Restarts the timer; nothing is applied a second time.
    void Refresh() { m_timer.Reset(); }
    // Undoes the change on the unit.
    virtual void Remove() {}
    // Once per update while the unit is in the world (effects that follow it).
    virtual void Track(const BaseUnit&) {}

    int GetType() const { return m_type; }
    int GetObjectId() const { return m_objectId; }
    float GetDuration() const { return m_duration; }
    // Strictly more seconds than the duration since the last start or refresh.
    bool HasExpired() const { return m_timer.GetElapsedSeconds() > m_duration; }
    // The unit, or null once it has left the world.
    BaseUnit* FindUnit() const;

private:
    int m_type;
    int m_objectId;
    float m_duration;
    tessel::Timer m_timer;
};
