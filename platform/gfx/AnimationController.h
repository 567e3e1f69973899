#pragma once
// Plays animation sets on tracks and writes the blended pose into the local matrices of a frame hierarchy.
//
// Outputs are matrices registered by frame name (a hierarchy's transformation matrices). Each track plays one
// set at its own position, speed and weight; AdvanceTime moves the global time, carries out the track events
// that have come due, moves every enabled track by dt x speed, samples each enabled track's set at its position
// (looping within the set's period) and blends the tracks with their weights normalised over the enabled tracks
// of non-zero weight: scale and translation linearly, rotation along the shorter arc. An output that a set does
// not animate takes its rest pose (the matrix it held when registered) within that set; outputs no playing set
// animates keep whatever they hold.
//
// Events are keyed in global time: enable or disable a track at a moment, or ramp its speed or weight from the
// value it has when the ramp begins to a target over a duration. Each event acts once and is then gone.
// ResetTime sets the global time to 0 and moves every pending event by the same amount, so an event keyed "now"
// still starts now.
//
// Track 0 starts enabled; every track starts with weight 1 and speed 1 at position 0.
#include "platform/gfx/AnimationSet.h"
#include "platform/gfx/Types.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace gfx {

enum class Transition { Linear, Constant };

using EventHandle = uint32_t;  // 0: no event
constexpr EventHandle kNoEvent = 0;

class AnimationController {
public:
    AnimationController(uint32_t maxOutputs, uint32_t maxSets, uint32_t maxTracks, uint32_t maxEvents);

    // An output named after a frame. InvalidCall beyond the output limit, for a null matrix or a name already
    // registered.
    Result RegisterAnimationOutput(const std::string& name, math::Matrix4* matrix);
    Result RegisterAnimationSet(std::shared_ptr<const AnimationSet> set);

    // A controller over the same outputs and sets, with this one's track settings and no events. InvalidCall when
    // a limit is below what this controller already holds.
    Result Clone(uint32_t maxOutputs, uint32_t maxSets, uint32_t maxTracks, uint32_t maxEvents,
                 std::unique_ptr<AnimationController>* out) const;

    uint32_t NumAnimationSets() const { return static_cast<uint32_t>(m_sets.size()); }
    // Null outside the table.
    const AnimationSet* GetAnimationSet(uint32_t index) const;
    uint32_t NumTracks() const { return static_cast<uint32_t>(m_tracks.size()); }
    uint32_t NumOutputs() const { return static_cast<uint32_t>(m_outputs.size()); }

    // The set must be one of this controller's (null clears the track).
    Result SetTrackAnimationSet(uint32_t track, const AnimationSet* set);
    Result SetTrackPosition(uint32_t track, double position);
    Result SetTrackEnable(uint32_t track, bool enable);
    Result SetTrackSpeed(uint32_t track, float speed);
    Result SetTrackWeight(uint32_t track, float weight);

    struct TrackDesc {
        const AnimationSet* set = nullptr;
        double position = 0.0;
        float speed = 1.0f;
        float weight = 1.0f;
        bool enabled = false;
    };
    // Null for a track that does not exist.
    const TrackDesc* GetTrackDesc(uint32_t track) const;

    EventHandle KeyTrackEnable(uint32_t track, bool enable, double start);
    EventHandle KeyTrackSpeed(uint32_t track, float to, double start, double duration, Transition transition);
    EventHandle KeyTrackWeight(uint32_t track, float to, double start, double duration, Transition transition);
    Result UnkeyAllTrackEvents(uint32_t track);
    uint32_t NumPendingEvents() const { return static_cast<uint32_t>(m_events.size()); }

    Result ResetTime();
    double GetTime() const { return m_time; }
    Result AdvanceTime(double dt);

private:
    struct Output {
        std::string name;
        math::Matrix4* matrix;
        Pose rest;
    };
    struct SetEntry {
        std::shared_ptr<const AnimationSet> set;
        std::vector<int32_t> outputOfChannel;  // -1 when no output carries the channel's frame name
    };
    enum class EventKind { Enable, Speed, Weight };
    struct Event {
        EventHandle handle;
        EventKind kind;
        uint32_t track;
        double start;
        double duration;
        Transition transition;
        float to;
        bool enable;
        bool begun;
        float from;
    };
    struct Blend {
        Pose pose;
        float weight = 0.0f;
    };

    template <class Value>
    Result SetTrackField(uint32_t track, Value TrackDesc::*field, Value value);
    EventHandle AddEvent(Event event);
    void BindChannels(SetEntry& entry) const;
    const SetEntry* EntryOf(const AnimationSet* set) const;
    // Carries out the events due at the current time; finished ones leave the list.
    void ApplyEvents();
    bool ApplyEvent(Event& event);
    void BlendTracks();
    void BlendInto(Blend& blend, const Pose& pose, float weight) const;

    uint32_t m_maxOutputs, m_maxSets, m_maxEvents;
    std::vector<Output> m_outputs;
    std::vector<SetEntry> m_sets;
    std::vector<TrackDesc> m_tracks;
    std::vector<Event> m_events;
    EventHandle m_nextHandle = 1;
    double m_time = 0.0;
    // Scratch of BlendTracks, one per output, kept to avoid allocating every frame.
    std::vector<Blend> m_blend;
};

}  // namespace gfx
}  // namespace platform
