#pragma once
// Cuts the body of a text .x file into tokens: names, numbers, quoted strings, GUIDs in angle brackets, braces,
// commas and semicolons. Comments run from "//" or "#" to the end of the line. Every token knows its line.
#include <cstddef>
#include <string>

namespace platform {
namespace gfx {

enum class XTokenKind { End, Name, Number, String, Guid, OpenBrace, CloseBrace, Comma, Semicolon, Invalid };

struct XToken {
    XTokenKind kind = XTokenKind::End;
    // Names, numbers and GUIDs as written; strings without their quotes; for Invalid, what is wrong.
    std::string text;
    int line = 0;
};

class XFileTokenizer {
public:
    // text must outlive the tokenizer; reading starts at `offset` (past the file header) on `line`.
    XFileTokenizer(const std::string& text, size_t offset, int line);

    const XToken& Peek();
    XToken Next();
    // Bytes not yet read (an upper bound on how much data can follow).
    size_t Remaining() const { return m_text.size() - m_offset; }
    int Line() { return Peek().line; }

private:
    void SkipSpaceAndComments();
    XToken Read();
    XToken ReadWhile(XTokenKind kind, bool (*accept)(char));
    XToken ReadDelimited(XTokenKind kind, char close, const char* what);

    const std::string& m_text;
    size_t m_offset;
    int m_line;
    XToken m_peeked;
    bool m_hasPeeked = false;
};

}  // namespace gfx
}  // namespace platform
