/*
 * Moves an order's fields between a payload and two arrays indexed by field position; the layout
 * letter at that position decides which array holds the value.
 */
#include "gravelmarch/Server/OrderPayload.h"

#include <cmath>
#include <utility>

#include "core/Network/PacketBuffer.h"

OrderPayload::OrderPayload(std::string layout) : m_layout(std::move(layout))
{
    // The loops run to the layout's size while the arrays hold kMaxFields entries, so a longer
    // layout would index past them.
    if (m_layout.size() > kMaxFields)
        m_layout.resize(kMaxFields);
}

void OrderPayload::Read(tessel::PacketBuffer& payload)
{
    payload.RewindCursor();
    for (std::size_t i = 0; i < m_layout.size(); ++i) {
        // Any letter other than 'f' is treated as an int, here and in Write.
        if (IsFloat(i))
            m_floats[i] = payload.ReadFloat();
        else
            m_raw[i] = payload.ReadInt();
    }
}

void OrderPayload::Write(tessel::PacketBuffer& payload) const
{
    for (std::size_t i = 0; i < m_layout.size(); ++i) {
        if (IsFloat(i))
            payload.WriteFloat(m_floats[i]);
        else
            payload.WriteInt(m_raw[i]);
    }
}

std::int32_t OrderPayload::Int(std::size_t field) const
{
    return field < m_layout.size() && !IsFloat(field) ? static_cast<std::int32_t>(m_raw[field]) : 0;
}

float OrderPayload::Float(std::size_t field) const
{
    return IsFloat(field) ? m_floats[field] : 0.0f;
}

bool OrderPayload::AllFinite() const
{
    for (std::size_t i = 0; i < m_layout.size(); ++i) {
        if (IsFloat(i) && !std::isfinite(m_floats[i]))
            return false;
    }
    return true;
}
