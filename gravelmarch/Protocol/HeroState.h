#pragma once
// One hero as a snapshot describes it: the object's thirteen fields, then its energy, the power
// cells it carries and its experience (64 bytes in the byte form). Energy is absolute like the
// id (it comes from the second operand); cells and experience add and subtract.
#include "gravelmarch/Protocol/ObjectState.h"

class HeroState : public ObjectState {
public:
    static constexpr int kByteSize = ObjectState::kByteSize + 12;
    static constexpr std::uint32_t kMinBits = ObjectState::kMinBits + 3 * 7;
    static constexpr std::uint32_t kMaxBits = ObjectState::kMaxBits + 3 * 38;

    HeroState() = default;

    // The object's fields, and the hero fields when the object is a hero.
    void FillFromObject(const IBaseObject& object) override;
    void WriteBits(tessel::BitStream& stream) const override;
    void Write(tessel::PacketBuffer& payload) const override;
    void ReadBits(tessel::BitStream& stream) override;
    void Read(tessel::PacketBuffer& payload) override;
    std::uint32_t BitCount() const override;
    // Cells and experience are combined fields too (energy is absolute).
    bool ChangesNothing() const override;

    float GetEnergy() const { return m_energy; }
    std::int32_t GetCarriedPowerCells() const { return m_carriedPowerCells; }
    std::int32_t GetExperience() const { return m_experience; }
    void SetEnergy(float energy) { m_energy = energy; }
    void SetCarriedPowerCells(std::int32_t cells) { m_carriedPowerCells = cells; }
    void SetExperience(std::int32_t experience) { m_experience = experience; }

    // The object fields as ObjectState's; energy from b, cells and experience added.
    HeroState& operator+=(const HeroState& b);
    // The object fields as ObjectState's; energy from b, cells and experience subtracted.
    HeroState operator-(const HeroState& b) const;

private:
    float m_energy = 0.0f;
    std::int32_t m_carriedPowerCells = 0;
    std::int32_t m_experience = 0;
};
