// SPDX-License-Identifier: MIT
// Escaping byte by byte, as libport's port_text_add_escaped does.
#include "escaped.h"

namespace Texts {

std::string escaped(std::string_view bytes, std::size_t shown)
{
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    const std::string_view taken = bytes.substr(0, shown);
    for (const char c : taken) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"')
            text += {'\\', c};
        else if (byte >= 0x20 && byte < 0x7f)
            text += c;
        else
            text += {'\\', 'x', hex[byte >> 4], hex[byte & 0xf]};
    }
    if (taken.size() < bytes.size())
        text += "...";
    return text;
}

} // namespace Texts
