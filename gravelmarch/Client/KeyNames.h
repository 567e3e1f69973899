#pragma once
// The names the key-binding screen shows for the codes it binds: entry c (0 to 237) names the keyboard key of
// scan code c, entry 237 + b names mouse button b (1 left, 2 right, 3 middle). Keys without a friendly name
// carry their code as text ("0x38"); codes without an entry have the empty name.
#include <string>

class KeyNames {
public:
    static constexpr int kCount = 241;
    static constexpr int kMouseBase = 237;
    static constexpr int kNamedCount = 147;

    // The name of entry `index`; the empty string outside 0..240 and for entries that have no name.
    static const std::string& Of(int index);
    // The name a binding shows: a mouse button's entry for `mouse`, else the key's.
    static const std::string& OfBinding(int code, bool mouse) { return Of(mouse ? code + kMouseBase : code); }
};
