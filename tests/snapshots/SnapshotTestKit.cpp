/*
 * Turns snapshot payloads back into heroes and objects: a copy of each payload is rewound and read
 * as a frame, and the frame's record stream then yields the heroes, in part 1 only, followed by
 * the objects. Flag and Kind look up the content's numbers by name in Lua.
 */
#include "SnapshotTestKit.h"

#include "core/LuaLookup.h"

namespace snapshottest {

ReadPart ReadBack(const tessel::PacketBuffer& payload)
{
    ReadPart read;
    read.payloadSize = payload.GetSize();
    tessel::PacketBuffer copy(payload);
    copy.RewindCursor();
    read.frame = GameStatePart::Read(copy);
    tessel::BitStream& stream = read.frame.records;
    if (read.frame.part == 1) {
        read.heroCount = stream.ReadInt();
        // The count comes from the payload, so the loop also stops when the stream runs out;
        // heroes can then hold fewer entries than heroCount.
        for (std::int32_t i = 0; i < read.heroCount && !stream.IsExhausted(); ++i) {
            read.heroes.emplace_back();
            read.heroes.back().ReadBits(stream);
        }
    }
    read.objectCount = stream.ReadInt();
    for (std::int32_t i = 0; i < read.objectCount && !stream.IsExhausted(); ++i) {
        read.objects.emplace_back();
        read.objects.back().ReadBits(stream);
    }
    return read;
}

std::vector<ReadPart> ReadBack(const std::vector<tessel::PacketBuffer>& payloads)
{
    std::vector<ReadPart> parts;
    for (const tessel::PacketBuffer& payload : payloads)
        parts.push_back(ReadBack(payload));
    return parts;
}

int Flag(const char* name)
{
    return tessel::GetLuaInt(name);
}

std::int8_t Kind(const char* name)
{
    return static_cast<std::int8_t>(tessel::GetLuaInt(name));
}

}  // namespace snapshottest
