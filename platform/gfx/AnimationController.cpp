/*
 * Turns registered sets, track settings and timed events into matrices written through the
 * caller's pointers. Registration links channels to output indexes by frame name, whichever of the
 * two arrives first. AdvanceTime moves the clock, lets due events change the tracks, moves the
 * tracks and ends in BlendTracks, which gathers samples in m_blend and writes the matrices.
 * Outputs and sets are added but not removed, so the indexes in SetEntry and the bare set pointers
 * in the tracks stay valid.
 */
#include "platform/gfx/AnimationController.h"

#include <algorithm>

namespace platform {
namespace gfx {

AnimationController::AnimationController(uint32_t maxOutputs, uint32_t maxSets, uint32_t maxTracks,
                                         uint32_t maxEvents)
    : m_maxOutputs(maxOutputs), m_maxSets(maxSets), m_maxEvents(maxEvents), m_tracks(maxTracks)
{
    if (!m_tracks.empty())
        m_tracks[0].enabled = true;
}

Result AnimationController::RegisterAnimationOutput(const std::string& name, math::Matrix4* matrix)
{
    if (matrix == nullptr || m_outputs.size() >= m_maxOutputs)
        return Result::InvalidCall;
    for (const Output& output : m_outputs)
        if (output.name == name)
            return Result::InvalidCall;
    // The matrix is read here for the rest pose and written later by BlendTracks, so it must
    // outlive the advancing of this controller and its clones.
    m_outputs.push_back(Output{name, matrix, DecomposePose(*matrix)});
    // m_blend is indexed by output number and has to grow with m_outputs.
    m_blend.resize(m_outputs.size());
    // Sets registered earlier may animate this frame; their channels hold -1 for it until bound
    // again.
    for (SetEntry& entry : m_sets)
        BindChannels(entry);
    return Result::Ok;
}

Result AnimationController::RegisterAnimationSet(std::shared_ptr<const AnimationSet> set)
{
    if (!set || m_sets.size() >= m_maxSets || EntryOf(set.get()) != nullptr)
        return Result::InvalidCall;
    SetEntry entry{std::move(set), {}};
    BindChannels(entry);
    m_sets.push_back(std::move(entry));
    return Result::Ok;
}

// Rebuilds the whole table, so it can run again after each new output. Names are compared here so
// that BlendTracks needs only indexes.
void AnimationController::BindChannels(SetEntry& entry) const
{
    entry.outputOfChannel.assign(entry.set->NumChannels(), -1);
    for (size_t c = 0; c < entry.set->NumChannels(); ++c)
        for (size_t o = 0; o < m_outputs.size(); ++o)
            if (m_outputs[o].name == entry.set->GetChannel(c).frameName) {
                entry.outputOfChannel[c] = static_cast<int32_t>(o);
                break;
            }
}

Result AnimationController::Clone(uint32_t maxOutputs, uint32_t maxSets, uint32_t maxTracks, uint32_t maxEvents,
                                  std::unique_ptr<AnimationController>* out) const
{
    // A smaller track count is accepted and drops the surplus tracks, but one must remain.
    if (out == nullptr || maxOutputs < m_outputs.size() || maxSets < m_sets.size() || maxTracks == 0)
        return Result::InvalidCall;
    auto clone = std::make_unique<AnimationController>(maxOutputs, maxSets, maxTracks, maxEvents);
    // The matrix pointers are copied too, so both controllers write the same matrices. The clock
    // is not copied: the clone starts at time 0.
    clone->m_outputs = m_outputs;
    clone->m_sets = m_sets;
    clone->m_blend.resize(m_outputs.size());
    for (uint32_t t = 0; t < std::min<size_t>(maxTracks, m_tracks.size()); ++t)
        clone->m_tracks[t] = m_tracks[t];
    *out = std::move(clone);
    return Result::Ok;
}

const AnimationSet* AnimationController::GetAnimationSet(uint32_t index) const
{
    return index < m_sets.size() ? m_sets[index].set.get() : nullptr;
}

// Matches by address, not by name. The result points into m_sets, so registering another set can
// invalidate it.
const AnimationController::SetEntry* AnimationController::EntryOf(const AnimationSet* set) const
{
    for (const SetEntry& entry : m_sets)
        if (entry.set.get() == set)
            return &entry;
    return nullptr;
}

const AnimationController::TrackDesc* AnimationController::GetTrackDesc(uint32_t track) const
{
    return track < m_tracks.size() ? &m_tracks[track] : nullptr;
}

Result AnimationController::SetTrackAnimationSet(uint32_t track, const AnimationSet* set)
{
    if (track >= m_tracks.size() || (set != nullptr && EntryOf(set) == nullptr))
        return Result::InvalidCall;
    // The entry in m_sets keeps this bare pointer alive. The track's position is not reset, so the
    // new set starts from there.
    m_tracks[track].set = set;
    return Result::Ok;
}

template <class Value>
Result AnimationController::SetTrackField(uint32_t track, Value TrackDesc::*field, Value value)
{
    if (track >= m_tracks.size())
        return Result::InvalidCall;
    m_tracks[track].*field = value;
    return Result::Ok;
}

Result AnimationController::SetTrackPosition(uint32_t track, double position)
{
    return SetTrackField(track, &TrackDesc::position, position);
}

Result AnimationController::SetTrackEnable(uint32_t track, bool enable)
{
    return SetTrackField(track, &TrackDesc::enabled, enable);
}

Result AnimationController::SetTrackSpeed(uint32_t track, float speed)
{
    return SetTrackField(track, &TrackDesc::speed, speed);
}

Result AnimationController::SetTrackWeight(uint32_t track, float weight)
{
    return SetTrackField(track, &TrackDesc::weight, weight);
}

EventHandle AnimationController::AddEvent(Event event)
{
    if (event.track >= m_tracks.size() || m_events.size() >= m_maxEvents)
        return kNoEvent;
    // Handles count up from 1; when the counter wraps to 0 it skips to 1, because 0 means no
    // event.
    event.handle = m_nextHandle++;
    if (m_nextHandle == kNoEvent)
        m_nextHandle = 1;
    m_events.push_back(event);
    return event.handle;
}

EventHandle AnimationController::KeyTrackEnable(uint32_t track, bool enable, double start)
{
    // For this kind ApplyEvent reads only the enable flag; duration, transition and target are
    // fillers.
    return AddEvent(Event{kNoEvent, EventKind::Enable, track, start, 0.0, Transition::Constant, 0.0f, enable, false,
                          0.0f});
}

EventHandle AnimationController::KeyTrackSpeed(uint32_t track, float to, double start, double duration,
                                               Transition transition)
{
    return AddEvent(Event{kNoEvent, EventKind::Speed, track, start, duration, transition, to, false, false, 0.0f});
}

EventHandle AnimationController::KeyTrackWeight(uint32_t track, float to, double start, double duration,
                                                Transition transition)
{
    return AddEvent(Event{kNoEvent, EventKind::Weight, track, start, duration, transition, to, false, false, 0.0f});
}

Result AnimationController::UnkeyAllTrackEvents(uint32_t track)
{
    if (track >= m_tracks.size())
        return Result::InvalidCall;
    m_events.erase(std::remove_if(m_events.begin(), m_events.end(), [&](const Event& e) { return e.track == track; }),
                   m_events.end());
    return Result::Ok;
}

Result AnimationController::ResetTime()
{
    // Shifting the starts keeps a running ramp where it is: with start 3 at time 4, start becomes
    // -1 at time 0 and the elapsed time is still 1. Track positions do not change.
    for (Event& event : m_events)
        event.start -= m_time;
    m_time = 0.0;
    return Result::Ok;
}

// Returns true when the event is finished and can be dropped, false while a ramp still has time to
// run.
bool AnimationController::ApplyEvent(Event& event)
{
    TrackDesc& track = m_tracks[event.track];
    if (event.kind == EventKind::Enable) {
        track.enabled = event.enable;
        return true;
    }
    float& value = event.kind == EventKind::Speed ? track.speed : track.weight;
    // The start value is taken when the ramp first runs, not when it was keyed, so it picks up
    // changes made in between.
    if (!event.begun) {
        event.from = value;
        event.begun = true;
    }
    const double elapsed = m_time - event.start;
    // Constant jumps to the target at once, whatever the duration. The duration test also keeps
    // zero out of the division below.
    if (event.transition == Transition::Constant || event.duration <= 0.0 || elapsed >= event.duration) {
        value = event.to;
        return true;
    }
    // A ramp from 1 to 0 with start 2 and duration 4 gives 1 + (0 - 1) * 0.25 = 0.75 at time 3.
    value = event.from + (event.to - event.from) * static_cast<float>(elapsed / event.duration);
    return false;
}

void AnimationController::ApplyEvents()
{
    // Events run in the order they were keyed, so the later of two that set the same field in one
    // step wins. After an erase the next event sits at i, so i stays.
    for (size_t i = 0; i < m_events.size();) {
        if (m_time >= m_events[i].start && ApplyEvent(m_events[i]))
            m_events.erase(m_events.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

Result AnimationController::AdvanceTime(double dt)
{
    m_time += dt;
    // Events come before the movement, so a track enabled or sped up in this step uses the new
    // setting for the whole of dt.
    ApplyEvents();
    for (TrackDesc& track : m_tracks)
        if (track.enabled)
            track.position += dt * track.speed;
    BlendTracks();
    return Result::Ok;
}

// Keeps a running weighted mean, so poses can be added one by one without knowing how many follow.
void AnimationController::BlendInto(Blend& blend, const Pose& pose, float weight) const
{
    if (blend.weight <= 0.0f) {
        blend.pose = pose;
        blend.weight = weight;
        return;
    }
    // Shares of 0.5, 0.25 and 0.25 give t = 1/3 for the second pose and 1/4 for the third, which
    // leaves the first its 0.5.
    const float t = weight / (blend.weight + weight);
    blend.pose.scale = math::Vector3Lerp(blend.pose.scale, pose.scale, t);
    blend.pose.translation = math::Vector3Lerp(blend.pose.translation, pose.translation, t);
    blend.pose.rotation = math::QuaternionSlerp(blend.pose.rotation, pose.rotation, t);
    blend.weight += weight;
}

void AnimationController::BlendTracks()
{
    float total = 0.0f;
    for (const TrackDesc& track : m_tracks)
        if (track.enabled && track.weight > 0.0f && track.set != nullptr)
            total += track.weight;
    // With nothing to play, the matrices keep their last values and the division by total is
    // avoided.
    if (total <= 0.0f)
        return;
    for (Blend& blend : m_blend)
        blend.weight = 0.0f;
    Pose sample;
    for (const TrackDesc& track : m_tracks) {
        if (!track.enabled || track.weight <= 0.0f || track.set == nullptr)
            continue;
        // Not null, since SetTrackAnimationSet accepts only registered sets.
        const SetEntry* entry = EntryOf(track.set);
        const float weight = track.weight / total;
        const double seconds = track.set->PeriodicPosition(track.position);
        for (size_t c = 0; c < entry->outputOfChannel.size(); ++c) {
            const int32_t output = entry->outputOfChannel[c];
            if (output < 0)
                continue;
            track.set->Sample(c, seconds, m_outputs[output].rest, sample);
            BlendInto(m_blend[output], sample, weight);
        }
    }
    // With track weights 3 and 1, an output animated only by the first track has gathered 0.75 and
    // takes the other 0.25 from its rest pose. The 0.9999 limit keeps rounding in the sum from
    // counting as a missing share.
    for (size_t o = 0; o < m_outputs.size(); ++o) {
        Blend& blend = m_blend[o];
        if (blend.weight <= 0.0f)
            continue;
        // Tracks whose set leaves this frame alone hold it at rest for their share.
        if (blend.weight < 0.9999f)
            BlendInto(blend, m_outputs[o].rest, 1.0f - blend.weight);
        *m_outputs[o].matrix = PoseMatrix(blend.pose);
    }
}

}  // namespace gfx
}  // namespace platform
