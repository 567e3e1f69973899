#pragma once
// One object as a snapshot describes it: thirteen fields in a fixed order (the order they travel
// in), packed into a bit stream for the wire or written as 52 big-endian bytes. The server fills
// records from its objects; the client keeps the last state it was told of every object in the
// same records and applies the server's difference records to them.
//
// The packed field holds four bytes, least significant first: the record flag (one of the
// scripts' NO_FLAG, FLAG_CREATE_UNIT, FLAG_CHECK_UNIT, FLAG_DESTROY_UNIT), the object type, the
// owning player and the cells a power cell holds. They are kept unpacked beside it, each 0..254,
// with 255 read as -1, and recomputed whenever the packed field changes.
//
// Arithmetic: id, packed field and can-act are absolute and come from the second operand; the
// other fields add or subtract (integers wrapping at 32 bits, floats in single precision). So
//   ObjectState d = current - base;   // the numeric change, and base's id, packed field, can-act
//   stored += d;                      // stored (a copy of base) now has current's numeric fields
//
// Records are values (kept in lists and maps, never deleted through a base pointer).
#include <cstdint>

#include "core/Math/Vector3.h"

class IBaseObject;

namespace tessel {
class BitStream;
class PacketBuffer;
}  // namespace tessel

class ObjectState {
public:
    // The bytes of Write.
    static constexpr int kByteSize = 52;
    // The fewest bits WriteBits ever takes (every field a 7-bit zero): a bound on how many
    // records a stream can hold.
    static constexpr std::uint32_t kMinBits = 13 * 7;
    // The most it can take (every field a 38-bit code).
    static constexpr std::uint32_t kMaxBits = 13 * 38;

    // The packed field of a record flag, object type, player and cell count (each kept to a byte).
    static std::uint32_t Pack(int recordFlag, int objectType, int player, int powerCells);

    ObjectState();

    virtual void Set(std::int32_t objectId, std::uint32_t packed, std::int32_t canAct, std::int32_t animation,
                     std::int32_t health, std::int32_t targetId, float speed, float positionX, float positionZ,
                     float facingX, float facingZ, float targetPositionX, float targetPositionZ);
    // Every field but the packed field, which the builder sets.
    virtual void FillFromObject(const IBaseObject& object);
    // The object of that id in the world's registry; only the id when there is none.
    virtual void FillFromId(std::int32_t objectId);
    virtual void WriteBits(tessel::BitStream& stream) const;
    virtual void Write(tessel::PacketBuffer& payload) const;
    virtual void ReadBits(tessel::BitStream& stream);
    virtual void Read(tessel::PacketBuffer& payload);
    virtual void Unpack();
    // The bits WriteBits takes for this record.
    virtual std::uint32_t BitCount() const;
    // True for a difference that changes nothing: every combined field zero (a NaN is a change).
    virtual bool ChangesNothing() const;

    std::int32_t GetObjectId() const { return m_objectId; }
    std::uint32_t GetPacked() const { return m_packed; }
    std::int32_t GetCanAct() const { return m_canAct; }
    std::int32_t GetAnimation() const { return m_animation; }
    std::int32_t GetHealth() const { return m_health; }
    std::int32_t GetTargetId() const { return m_targetId; }
    float GetSpeed() const { return m_speed; }
    float GetPositionX() const { return m_positionX; }
    float GetPositionZ() const { return m_positionZ; }
    float GetFacingX() const { return m_facingX; }
    float GetFacingZ() const { return m_facingZ; }
    float GetTargetPositionX() const { return m_targetPositionX; }
    float GetTargetPositionZ() const { return m_targetPositionZ; }
    std::int32_t GetRecordFlag() const { return m_recordFlag; }
    std::int32_t GetObjectType() const { return m_objectType; }
    std::int32_t GetPlayerId() const { return m_playerId; }
    std::int32_t GetPowerCells() const { return m_powerCells; }

    void SetObjectId(std::int32_t id) { m_objectId = id; }
    void SetPacked(std::uint32_t packed);
    void SetCanAct(std::int32_t canAct) { m_canAct = canAct; }
    void SetAnimation(std::int32_t animation) { m_animation = animation; }
    void SetHealth(std::int32_t health) { m_health = health; }
    void SetTargetId(std::int32_t id) { m_targetId = id; }
    void SetSpeed(float speed) { m_speed = speed; }
    void SetPosition(const math::Vector3& position);
    void SetPositionX(float x) { m_positionX = x; }
    void SetPositionZ(float z) { m_positionZ = z; }
    void SetFacing(const math::Vector3& facing);
    void SetFacingX(float x) { m_facingX = x; }
    void SetFacingZ(float z) { m_facingZ = z; }
    void SetTargetPosition(const math::Vector3& position);
    void SetTargetPositionX(float x) { m_targetPositionX = x; }
    void SetTargetPositionZ(float z) { m_targetPositionZ = z; }

    // The thirteen fields equal (floats as floats: 0 equals -0, a NaN never equals).
    bool operator==(const ObjectState& other) const;
    bool operator!=(const ObjectState& other) const { return !(*this == other); }
    ObjectState operator+(const ObjectState& b) const;
    ObjectState& operator+=(const ObjectState& b);
    ObjectState operator-(const ObjectState& b) const;
    ObjectState& operator-=(const ObjectState& b);

protected:
    // The bits an int or a float takes in a bit stream.
    static std::uint32_t IntBits(std::int32_t value);
    static std::uint32_t FloatBits(float value);
    // a + sign * b: integers wrapping at 32 bits, floats in single precision.
    static std::int32_t Combined(std::int32_t a, std::int32_t b, int sign);
    static float Combined(float a, float b, int sign);
    // *this := *this + sign * b on the combined fields, b's absolute fields.
    void Combine(const ObjectState& b, int sign);

private:
    std::int32_t m_objectId;
    std::uint32_t m_packed;
    std::int32_t m_canAct;
    std::int32_t m_animation;
    std::int32_t m_health;
    std::int32_t m_targetId;
    float m_speed;
    float m_positionX;
    float m_positionZ;
    float m_facingX;
    float m_facingZ;
    float m_targetPositionX;
    float m_targetPositionZ;
    std::int32_t m_recordFlag;
    std::int32_t m_objectType;
    std::int32_t m_playerId;
    std::int32_t m_powerCells;
};
