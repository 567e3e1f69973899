/*
 * Extends the ObjectState operations with a hero's energy, power cells and experience. The object
 * part is handled first each time, so its fields lead in both wire forms, and the readers must
 * take the values in the order the writers put them. Filling copies a live object, writing and
 * reading carry the state across, and the operators make a difference and merge it into a stored
 * state.
 */
#include "gravelmarch/Protocol/HeroState.h"

#include "core/Network/BitStream.h"
#include "core/Network/PacketBuffer.h"
#include "gravelmarch/Game/HeroUnit.h"

void HeroState::FillFromObject(const IBaseObject& object)
{
    ObjectState::FillFromObject(object);
    m_carriedPowerCells = object.GetNumPowerCells();
    // The cast yields null for an object that is no HeroUnit, and energy and experience then
    // become 0; power cells are read from either kind.
    const auto* hero = dynamic_cast<const HeroUnit*>(&object);
    m_energy = hero != nullptr ? hero->GetEnergy() : 0.0f;
    m_experience = hero != nullptr ? hero->GetExperience() : 0;
}

void HeroState::WriteBits(tessel::BitStream& stream) const
{
    // Qualified, since a plain WriteBits here would call this override again without end.
    ObjectState::WriteBits(stream);
    stream.WriteFloat(m_energy);
    stream.WriteInt(m_carriedPowerCells);
    stream.WriteInt(m_experience);
}

void HeroState::Write(tessel::PacketBuffer& payload) const
{
    ObjectState::Write(payload);
    payload.WriteFloat(m_energy);
    payload.WriteInt(static_cast<std::uint32_t>(m_carriedPowerCells));
    payload.WriteInt(static_cast<std::uint32_t>(m_experience));
}

void HeroState::ReadBits(tessel::BitStream& stream)
{
    ObjectState::ReadBits(stream);
    m_energy = stream.ReadFloat();
    m_carriedPowerCells = stream.ReadInt();
    m_experience = stream.ReadInt();
}

void HeroState::Read(tessel::PacketBuffer& payload)
{
    ObjectState::Read(payload);
    m_energy = payload.ReadFloat();
    m_carriedPowerCells = static_cast<std::int32_t>(payload.ReadInt());
    m_experience = static_cast<std::int32_t>(payload.ReadInt());
}

std::uint32_t HeroState::BitCount() const
{
    return ObjectState::BitCount() + FloatBits(m_energy) + IntBits(m_carriedPowerCells) + IntBits(m_experience);
}

bool HeroState::ChangesNothing() const
{
    return ObjectState::ChangesNothing() && m_carriedPowerCells == 0 && m_experience == 0;
}

HeroState& HeroState::operator+=(const HeroState& b)
{
    ObjectState::operator+=(b);
    m_energy = b.m_energy;
    m_carriedPowerCells = Combined(m_carriedPowerCells, b.m_carriedPowerCells, +1);
    m_experience = Combined(m_experience, b.m_experience, +1);
    return *this;
}

HeroState HeroState::operator-(const HeroState& b) const
{
    HeroState result(*this);
    // Changes only the object part of the copy; experience 500 minus 450 then leaves 50, while
    // energy is b's own value.
    result.ObjectState::operator-=(b);
    result.m_energy = b.m_energy;
    result.m_carriedPowerCells = Combined(m_carriedPowerCells, b.m_carriedPowerCells, -1);
    result.m_experience = Combined(m_experience, b.m_experience, -1);
    return result;
}
