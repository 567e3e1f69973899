#pragma once
// The fields of an order's payload as the wire carries them, in the order a layout names them:
// 'i' a 32-bit int, 'f' a float (both big-endian). Orders and their "SV_" twins read and write
// their fields through it, so a twin carries exactly its own fields whatever else came along.
//
//   OrderPayload order("iff");          // unit, x, z
//   order.Read(received.Payload());     // from the payload's start; missing fields read as 0
//   if (order.AllFinite()) ... order.Int(0), order.Float(1), order.Float(2) ...
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tessel {
class PacketBuffer;
}

class OrderPayload {
public:
    static constexpr std::size_t kMaxFields = 4;

    // A layout of at most four 'i' and 'f' letters.
    explicit OrderPayload(std::string layout);

    void Read(tessel::PacketBuffer& payload);
    // Appends the fields to the payload.
    void Write(tessel::PacketBuffer& payload) const;

    // The field at that position as an int or as a float (0 for a field of the other kind).
    std::int32_t Int(std::size_t field) const;
    float Float(std::size_t field) const;
    // True when no float field is a NaN or an infinity.
    bool AllFinite() const;
    const std::string& GetLayout() const { return m_layout; }

private:
    bool IsFloat(std::size_t field) const { return field < m_layout.size() && m_layout[field] == 'f'; }

    std::string m_layout;
    std::array<std::uint32_t, kMaxFields> m_raw{};
    std::array<float, kMaxFields> m_floats{};
};
