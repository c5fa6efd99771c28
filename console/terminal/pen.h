// The terminal's SGR state (its "pen") as a PC attribute, and the sequences that change it.
// The startup attribute is the one drawn in the terminal's own default colours (SGR 0).
#pragma once

#include <cstdint>
#include <string>

namespace console {

constexpr int Foreground(std::uint8_t attribute) { return attribute & 0x07; }
constexpr int Background(std::uint8_t attribute) { return (attribute >> 4) & 0x07; }

// The SGR sequence that draws in `attribute` whatever the pen was: SGR 0 and then what
// differs from the startup attribute.
std::string SgrFromReset(std::uint8_t attribute, std::uint8_t startup);

// The shorter of SgrFromReset (its SGR 0 left as an empty parameter, "ESC [;1m") and a
// sequence of only what differs between `pen` and `attribute`; "ESC [m" for the startup
// attribute. Empty when they are the same.
std::string ShortestSgr(std::uint8_t pen, std::uint8_t attribute, std::uint8_t startup);

}  // namespace console
