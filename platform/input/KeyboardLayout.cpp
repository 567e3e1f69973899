/*
 * Looks a scan code up in three fixed tables and picks the character from the modifiers. Translate
 * tries the main block first and hands what it does not find there to the number pad; with Ctrl
 * held, main-block keys go through TranslateWithCtrl instead. A result of 0 means the key types
 * nothing, which is also the answer for scan codes in none of the tables.
 */
#include "platform/input/KeyboardLayout.h"

#include "platform/input/ScanCodes.h"

namespace platform::input {
namespace {

// The number-pad lookup reads only plain, so shifted matters for the main block alone.
struct KeyCharacters {
    std::uint8_t scanCode;
    char plain;
    char shifted;
};

// The main block of a US keyboard; letters are listed lower case and take Caps Lock into account.
constexpr KeyCharacters kMainBlock[] = {
    {0x01, 27, 27},    {0x02, '1', '!'},  {0x03, '2', '@'},  {0x04, '3', '#'},  {0x05, '4', '$'},
    {0x06, '5', '%'},  {0x07, '6', '^'},  {0x08, '7', '&'},  {0x09, '8', '*'},  {0x0A, '9', '('},
    {0x0B, '0', ')'},  {0x0C, '-', '_'},  {0x0D, '=', '+'},  {0x0E, 8, 8},      {0x0F, 9, 9},
    {0x10, 'q', 'Q'},  {0x11, 'w', 'W'},  {0x12, 'e', 'E'},  {0x13, 'r', 'R'},  {0x14, 't', 'T'},
    {0x15, 'y', 'Y'},  {0x16, 'u', 'U'},  {0x17, 'i', 'I'},  {0x18, 'o', 'O'},  {0x19, 'p', 'P'},
    {0x1A, '[', '{'},  {0x1B, ']', '}'},  {0x1C, 13, 13},    {0x1E, 'a', 'A'},  {0x1F, 's', 'S'},
    {0x20, 'd', 'D'},  {0x21, 'f', 'F'},  {0x22, 'g', 'G'},  {0x23, 'h', 'H'},  {0x24, 'j', 'J'},
    {0x25, 'k', 'K'},  {0x26, 'l', 'L'},  {0x27, ';', ':'},  {0x28, '\'', '"'}, {0x29, '`', '~'},
    {0x2B, '\\', '|'}, {0x2C, 'z', 'Z'},  {0x2D, 'x', 'X'},  {0x2E, 'c', 'C'},  {0x2F, 'v', 'V'},
    {0x30, 'b', 'B'},  {0x31, 'n', 'N'},  {0x32, 'm', 'M'},  {0x33, ',', '<'},  {0x34, '.', '>'},
    {0x35, '/', '?'},  {0x39, ' ', ' '},  {0x56, '\\', '|'},
};

// Number-pad keys that type the same whatever Num Lock says.
constexpr KeyCharacters kNumberPadOperators[] = {
    {0x37, '*', '*'}, {0x4A, '-', '-'}, {0x4E, '+', '+'}, {0xB5, '/', '/'}, {0x9C, 13, 13},
};

// Number-pad keys that type only while Num Lock is on (Shift turns them back into movement keys).
constexpr KeyCharacters kNumberPadDigits[] = {
    {0x47, '7', 0}, {0x48, '8', 0}, {0x49, '9', 0}, {0x4B, '4', 0}, {0x4C, '5', 0}, {0x4D, '6', 0},
    {0x4F, '1', 0}, {0x50, '2', 0}, {0x51, '3', 0}, {0x52, '0', 0}, {0x53, '.', 0},
};

// Linear search over a table whose size N is deduced from the array; null means the table has no
// such key.
template <std::size_t N>
const KeyCharacters* Find(const KeyCharacters (&table)[N], int scanCode) {
    for (const KeyCharacters& entry : table)
        if (entry.scanCode == scanCode) return &entry;
    return nullptr;
}

bool IsLetter(char c) { return c >= 'a' && c <= 'z'; }

}  // namespace

std::uint8_t KeyboardLayout::Translate(int scanCode, const KeyboardModifiers& modifiers) {
    if (modifiers.ctrl && modifiers.alt) return 0;  // AltGr types nothing on this layout
    if (const KeyCharacters* key = Find(kMainBlock, scanCode)) {
        bool upper = modifiers.shift;
        // Caps Lock inverts Shift for letters only: with both on, the A key gives 'a', while the 1
        // key still gives '!'.
        if (IsLetter(key->plain) && modifiers.capsLock) upper = !upper;
        std::uint8_t plain = static_cast<std::uint8_t>(upper ? key->shifted : key->plain);
        // Ctrl starts from the unshifted character, so Ctrl+A and Ctrl+Shift+A both give 1.
        return modifiers.ctrl ? TranslateWithCtrl(static_cast<std::uint8_t>(key->plain)) : plain;
    }
    return TranslateNumberPad(scanCode, modifiers);
}

std::uint8_t KeyboardLayout::TranslateWithCtrl(std::uint8_t plain) {
    // Letters map to 1 to 26, for example 'c' to 99 - 97 + 1 = 3.
    if (IsLetter(static_cast<char>(plain))) return static_cast<std::uint8_t>(plain - 'a' + 1);
    switch (plain) {
        case '[': return 27;
        case '\\': return 28;
        case ']': return 29;
        case 27: return 27;
        case ' ': return ' ';
        case 13: return 10;
        case 8: return 127;
        // Digits, Tab and the remaining punctuation type nothing with Ctrl.
        default: return 0;
    }
}

std::uint8_t KeyboardLayout::TranslateNumberPad(int scanCode, const KeyboardModifiers& modifiers) {
    if (const KeyCharacters* key = Find(kNumberPadOperators, scanCode))
        return modifiers.ctrl ? 0 : static_cast<std::uint8_t>(key->plain);
    if (const KeyCharacters* key = Find(kNumberPadDigits, scanCode)) {
        // With Num Lock on, 0x47 types '7', but Shift or Ctrl makes it 0.
        bool typesDigit = modifiers.numLock && !modifiers.shift && !modifiers.ctrl;
        return typesDigit ? static_cast<std::uint8_t>(key->plain) : 0;
    }
    return 0;
}

}  // namespace platform::input
