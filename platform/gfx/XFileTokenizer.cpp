/*
 * Turns the characters of a text .x body into tokens on demand, with one token of lookahead. Peek
 * and Next both draw on Read, which skips blanks and comments, then picks a token kind from the
 * first character. The offset and line count move forward together, so tokens carry the line they
 * start on. Bad characters and unclosed strings come back as Invalid tokens whose text is the
 * message, leaving the caller to report them.
 */
#include "platform/gfx/XFileTokenizer.h"

#include <cctype>
#include <cstdio>

namespace platform {
namespace gfx {

namespace {

// The cast matters: the cctype functions are undefined for negative values, which bytes above 127
// give where char is signed.
bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'; }
bool IsNumberStart(char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.'; }
// Signs are accepted anywhere so that 1.5e-3 stays one token. The text isn't checked as a number,
// so "1-2" is also one token.
bool IsNumberChar(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+';
}

// A string or GUID longer than this is taken as a missing closing mark.
constexpr size_t kMaxDelimitedLength = 1024;

}  // namespace

XFileTokenizer::XFileTokenizer(const std::string& text, size_t offset, int line)
    : m_text(text), m_offset(offset), m_line(line)
{
}

const XToken& XFileTokenizer::Peek()
{
    // Reading ahead moves m_offset past the held token, so Remaining() no longer counts it.
    if (!m_hasPeeked) {
        m_peeked = Read();
        m_hasPeeked = true;
    }
    return m_peeked;
}

XToken XFileTokenizer::Next()
{
    if (m_hasPeeked) {
        m_hasPeeked = false;
        return std::move(m_peeked);
    }
    return Read();
}

void XFileTokenizer::SkipSpaceAndComments()
{
    while (m_offset < m_text.size()) {
        const char c = m_text[m_offset];
        if (c == '\n') {
            ++m_line;
            ++m_offset;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++m_offset;
        } else if (c == '#' || (c == '/' && m_offset + 1 < m_text.size() && m_text[m_offset + 1] == '/')) {
            // Stops before the newline so that the branch above counts it.
            while (m_offset < m_text.size() && m_text[m_offset] != '\n')
                ++m_offset;
        } else {
            return;
        }
    }
}

XToken XFileTokenizer::Read()
{
    SkipSpaceAndComments();
    if (m_offset >= m_text.size())
        return XToken{XTokenKind::End, std::string(), m_line};
    const char c = m_text[m_offset];
    switch (c) {
    case '{':
        ++m_offset;
        return XToken{XTokenKind::OpenBrace, "{", m_line};
    case '}':
        ++m_offset;
        return XToken{XTokenKind::CloseBrace, "}", m_line};
    case ',':
        ++m_offset;
        return XToken{XTokenKind::Comma, ",", m_line};
    case ';':
        ++m_offset;
        return XToken{XTokenKind::Semicolon, ";", m_line};
    case '"':
        return ReadDelimited(XTokenKind::String, '"', "string");
    case '<':
        return ReadDelimited(XTokenKind::Guid, '>', "GUID");
    default:
        break;
    }
    if (IsNameStart(c))
        return ReadWhile(XTokenKind::Name, IsNameChar);
    if (IsNumberStart(c))
        return ReadWhile(XTokenKind::Number, IsNumberChar);
    // Steps over the bad byte so that a caller who reads on makes progress. A single '/' ends up
    // here too.
    ++m_offset;
    char shown[16];
    if (std::isprint(static_cast<unsigned char>(c)))
        std::snprintf(shown, sizeof shown, "'%c'", c);
    else
        std::snprintf(shown, sizeof shown, "0x%02X", static_cast<unsigned char>(c));
    return XToken{XTokenKind::Invalid, std::string("unexpected character ") + shown, m_line};
}

XToken XFileTokenizer::ReadWhile(XTokenKind kind, bool (*accept)(char))
{
    const size_t start = m_offset;
    while (m_offset < m_text.size() && accept(m_text[m_offset]))
        ++m_offset;
    return XToken{kind, m_text.substr(start, m_offset - start), m_line};
}

XToken XFileTokenizer::ReadDelimited(XTokenKind kind, char close, const char* what)
{
    const int line = m_line;
    const size_t start = ++m_offset;
    // A newline ends the search, so a missing quote spoils one line rather than the rest of the
    // file. A body of exactly 1024 characters still passes if the closing mark follows.
    while (m_offset < m_text.size() && m_text[m_offset] != close && m_text[m_offset] != '\n' &&
           m_offset - start < kMaxDelimitedLength)
        ++m_offset;
    if (m_offset >= m_text.size() || m_text[m_offset] != close)
        return XToken{XTokenKind::Invalid, std::string("unterminated ") + what, line};
    std::string body = m_text.substr(start, m_offset - start);
    ++m_offset;
    return XToken{kind, std::move(body), line};
}

}  // namespace gfx
}  // namespace platform
