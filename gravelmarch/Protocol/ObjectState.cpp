/*
 * Holds an object's networked state and does three jobs with it: copying it from a live object,
 * carrying it through a bit stream or a byte payload, and adding or subtracting two states. Four
 * small values travel together in m_packed, and Unpack spreads them into their own fields after
 * each change to it here. The writers, the readers and BitCount share one field order, six ints
 * and then seven floats. Combine underlies all four arithmetic operators.
 */
#include "gravelmarch/Protocol/ObjectState.h"

#include <cstring>

#include "core/Network/BitStream.h"
#include "core/Network/PacketBuffer.h"
#include "core/Renderer/RenderNode.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/IBaseObject.h"
#include "gravelmarch/Game/ObjectManager.h"

namespace {

std::int32_t UnpackByte(std::uint32_t packed, int byte)
{
    // The shift brings the wanted byte to the bottom: for 0x03FF0201, byte 0 gives 1 and byte 2
    // gives 0xFF, which stands for -1.
    const std::int32_t value = static_cast<std::int32_t>((packed >> (8 * byte)) & 0xFFu);
    return value == 0xFF ? -1 : value;
}

std::int32_t AsInt(std::uint32_t value)
{
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::int32_t ObjectState::Combined(std::int32_t a, std::int32_t b, int sign)
{
    // Unsigned, so that the fields wrap around instead of overflowing.
    const std::uint32_t ub = static_cast<std::uint32_t>(b);
    // Adding 1 to 2147483647 gives -2147483648, and subtracting 1 from that gives 2147483647
    // again, so an int difference can be undone even after a wrap.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + (sign > 0 ? ub : 0u - ub));
}

float ObjectState::Combined(float a, float b, int sign)
{
    return sign > 0 ? a + b : a - b;
}

std::uint32_t ObjectState::Pack(int recordFlag, int objectType, int player, int powerCells)
{
    // Masking turns -1 into 0xFF, and UnpackByte turns it back: Pack(1, 2, -1, 3) gives
    // 0x03FF0201. Values from -1 to 254 survive the trip; 255 would return as -1.
    auto byte = [](int value) { return static_cast<std::uint32_t>(value) & 0xFFu; };
    return byte(recordFlag) | byte(objectType) << 8 | byte(player) << 16 | byte(powerCells) << 24;
}

ObjectState::ObjectState()
{
    // With m_packed at 0 the four unpacked values start as 0, not at -1 like the id, animation and
    // target.
    Set(-1, 0, 1, -1, 0, -1, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
}

void ObjectState::Set(std::int32_t objectId, std::uint32_t packed, std::int32_t canAct, std::int32_t animation,
                      std::int32_t health, std::int32_t targetId, float speed, float positionX, float positionZ,
                      float facingX, float facingZ, float targetPositionX, float targetPositionZ)
{
    m_objectId = objectId;
    m_packed = packed;
    m_canAct = canAct;
    m_animation = animation;
    m_health = health;
    m_targetId = targetId;
    m_speed = speed;
    m_positionX = positionX;
    m_positionZ = positionZ;
    m_facingX = facingX;
    m_facingZ = facingZ;
    m_targetPositionX = targetPositionX;
    m_targetPositionZ = targetPositionZ;
    Unpack();
}

// m_packed is not touched here, so the record flag, type, player and power cells keep their old
// values until the packed word is set separately.
void ObjectState::FillFromObject(const IBaseObject& object)
{
    m_objectId = object.GetObjectID();
    m_canAct = object.CanAct() ? 1 : 0;
    m_animation = object.GetAnimation();
    m_health = object.GetCurrentHealth();
    m_targetId = object.GetTargetID();
    m_speed = object.GetCurrentSpeed();
    m_positionX = object.GetPositionX();
    m_positionZ = object.GetPositionZ();
    const tessel::RenderNode* node = object.GetRenderNode();
    const math::Vector3 look = node != nullptr ? node->GetTransform().GetLook() : math::Vector3();
    m_facingX = look.x;
    m_facingZ = look.z;
    m_targetPositionX = object.GetTargetPosX();
    m_targetPositionZ = object.GetTargetPosZ();
}

void ObjectState::FillFromId(std::int32_t objectId)
{
    const IBaseObject* object = tessel::Singleton<ObjectManager>::Instance().AccessObject(objectId);
    // FillFromObject is virtual, so a HeroState also fills its hero fields here.
    if (object != nullptr)
        FillFromObject(*object);
    // Set even when no such object exists, in which case the other fields stay as they were.
    m_objectId = objectId;
}

void ObjectState::WriteBits(tessel::BitStream& stream) const
{
    stream.WriteInt(m_objectId);
    stream.WriteInt(AsInt(m_packed));
    stream.WriteInt(m_canAct);
    stream.WriteInt(m_animation);
    stream.WriteInt(m_health);
    stream.WriteInt(m_targetId);
    for (float value : {m_speed, m_positionX, m_positionZ, m_facingX, m_facingZ, m_targetPositionX, m_targetPositionZ})
        stream.WriteFloat(value);
}

void ObjectState::Write(tessel::PacketBuffer& payload) const
{
    // Thirteen values of four bytes each make 52 bytes whatever they hold, while the length of the
    // bit form varies with the values.
    for (std::int32_t value : {m_objectId, AsInt(m_packed), m_canAct, m_animation, m_health, m_targetId})
        payload.WriteInt(static_cast<std::uint32_t>(value));
    for (float value : {m_speed, m_positionX, m_positionZ, m_facingX, m_facingZ, m_targetPositionX, m_targetPositionZ})
        payload.WriteFloat(value);
}

void ObjectState::ReadBits(tessel::BitStream& stream)
{
    m_objectId = stream.ReadInt();
    m_packed = static_cast<std::uint32_t>(stream.ReadInt());
    m_canAct = stream.ReadInt();
    m_animation = stream.ReadInt();
    m_health = stream.ReadInt();
    m_targetId = stream.ReadInt();
    for (float* field : {&m_speed, &m_positionX, &m_positionZ, &m_facingX, &m_facingZ, &m_targetPositionX,
                         &m_targetPositionZ})
        *field = stream.ReadFloat();
    // The split values are not in the stream; they come from the packed word just read.
    Unpack();
}

void ObjectState::Read(tessel::PacketBuffer& payload)
{
    m_objectId = AsInt(payload.ReadInt());
    m_packed = payload.ReadInt();
    for (std::int32_t* field : {&m_canAct, &m_animation, &m_health, &m_targetId})
        *field = AsInt(payload.ReadInt());
    for (float* field : {&m_speed, &m_positionX, &m_positionZ, &m_facingX, &m_facingZ, &m_targetPositionX,
                         &m_targetPositionZ})
        *field = payload.ReadFloat();
    Unpack();
}

void ObjectState::Unpack()
{
    m_recordFlag = UnpackByte(m_packed, 0);
    m_objectType = UnpackByte(m_packed, 1);
    m_playerId = UnpackByte(m_packed, 2);
    m_powerCells = UnpackByte(m_packed, 3);
}

std::uint32_t ObjectState::IntBits(std::int32_t value)
{
    return tessel::BitStream::kLengthBits + tessel::BitStream::CodeWidth(value);
}

std::uint32_t ObjectState::FloatBits(float value)
{
    // As WriteFloat codes it: zero as the int 0, anything else as the int of its bit pattern.
    std::int32_t pattern = 0;
    // Negative zero equals zero and so is counted as the int 0 too; memcpy copies the bits without
    // converting the number.
    if (value != 0.0f)
        std::memcpy(&pattern, &value, sizeof pattern);
    return IntBits(pattern);
}

std::uint32_t ObjectState::BitCount() const
{
    std::uint32_t bits = 0;
    for (std::int32_t value : {m_objectId, AsInt(m_packed), m_canAct, m_animation, m_health, m_targetId})
        bits += IntBits(value);
    for (float value : {m_speed, m_positionX, m_positionZ, m_facingX, m_facingZ, m_targetPositionX, m_targetPositionZ})
        bits += FloatBits(value);
    return bits;
}

bool ObjectState::ChangesNothing() const
{
    // The id, m_packed and m_canAct are left out because Combine takes them whole from b, so 0 in
    // them does not mean unchanged.
    for (std::int32_t value : {m_animation, m_health, m_targetId}) {
        if (value != 0)
            return false;
    }
    for (float value : {m_speed, m_positionX, m_positionZ, m_facingX, m_facingZ, m_targetPositionX, m_targetPositionZ}) {
        // NaN fails the comparison with zero and therefore counts as a change.
        if (!(value == 0.0f))
            return false;
    }
    return true;
}

void ObjectState::SetPacked(std::uint32_t packed)
{
    m_packed = packed;
    Unpack();
}

void ObjectState::SetPosition(const math::Vector3& position)
{
    m_positionX = position.x;
    m_positionZ = position.z;
}

void ObjectState::SetFacing(const math::Vector3& facing)
{
    m_facingX = facing.x;
    m_facingZ = facing.z;
}

void ObjectState::SetTargetPosition(const math::Vector3& position)
{
    m_targetPositionX = position.x;
    m_targetPositionZ = position.z;
}

bool ObjectState::operator==(const ObjectState& other) const
{
    // The split values need no comparing since they follow from m_packed. Floats are compared
    // exactly, so a state holding NaN is unequal even to itself.
    return m_objectId == other.m_objectId && m_packed == other.m_packed && m_canAct == other.m_canAct &&
           m_animation == other.m_animation && m_health == other.m_health && m_targetId == other.m_targetId &&
           m_speed == other.m_speed && m_positionX == other.m_positionX && m_positionZ == other.m_positionZ &&
           m_facingX == other.m_facingX && m_facingZ == other.m_facingZ &&
           m_targetPositionX == other.m_targetPositionX && m_targetPositionZ == other.m_targetPositionZ;
}

void ObjectState::Combine(const ObjectState& b, int sign)
{
    // Absolute fields come from b whatever the sign. The rest are combined: health 100 and b's -30
    // make 70 with +1 and 130 with -1.
    m_objectId = b.m_objectId;
    m_canAct = b.m_canAct;
    m_animation = Combined(m_animation, b.m_animation, sign);
    m_health = Combined(m_health, b.m_health, sign);
    m_targetId = Combined(m_targetId, b.m_targetId, sign);
    m_speed = Combined(m_speed, b.m_speed, sign);
    m_positionX = Combined(m_positionX, b.m_positionX, sign);
    m_positionZ = Combined(m_positionZ, b.m_positionZ, sign);
    m_facingX = Combined(m_facingX, b.m_facingX, sign);
    m_facingZ = Combined(m_facingZ, b.m_facingZ, sign);
    m_targetPositionX = Combined(m_targetPositionX, b.m_targetPositionX, sign);
    m_targetPositionZ = Combined(m_targetPositionZ, b.m_targetPositionZ, sign);
    // Goes through SetPacked so that the four split values match b's word as well.
    SetPacked(b.m_packed);
}

ObjectState ObjectState::operator+(const ObjectState& b) const
{
    ObjectState result(*this);
    result.Combine(b, +1);
    return result;
}

ObjectState& ObjectState::operator+=(const ObjectState& b)
{
    Combine(b, +1);
    return *this;
}

ObjectState ObjectState::operator-(const ObjectState& b) const
{
    ObjectState result(*this);
    result.Combine(b, -1);
    return result;
}

ObjectState& ObjectState::operator-=(const ObjectState& b)
{
    Combine(b, -1);
    return *this;
}
