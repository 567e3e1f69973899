#pragma once
// How long the texts players type may be on the wire. Names and chat lines travel inside payloads
// of at most 1,389 bytes (two names share one lobby state), so both sides cut them to these sizes
// before writing them; a cut never splits a UTF-8 character.
#include <cstddef>
#include <string>

constexpr std::size_t kMaxPlayerNameBytes = 31;
constexpr std::size_t kMaxChatTextBytes = 200;
// Level and faction names come from the server's scripts; both lists must fit one payload.
constexpr std::size_t kMaxListNameBytes = 40;
// Per list; twelve names of 40 bytes in each of the two lists still fit one payload.
constexpr std::size_t kMaxListEntries = 12;

// The text cut to at most maxBytes bytes, ending on a whole UTF-8 character.
std::string FitText(const std::string& text, std::size_t maxBytes);
