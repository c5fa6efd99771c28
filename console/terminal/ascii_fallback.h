// The terminal's character set, and the printable ASCII stand-ins the screen is drawn in
// when that set is not UTF-8.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace console {

enum class Charset {
  kUtf8,   // every code page 437 glyph as UTF-8
  kAscii,  // every code as its stand-in below; typed bytes above 0x7F read as Latin-1
};

// The charset for a locale whose LC_CTYPE codeset (nl_langinfo(CODESET)) is `codeset`.
// UTF-8 locales get UTF-8, and so do C and POSIX ("ANSI_X3.4-1968"): a program started
// there almost always runs in a UTF-8 terminal whose user simply set no locale. Any other
// codeset (ISO-8859-x, KOI8-R, ...) cannot show box drawing and most of the glyphs, so it
// gets the ASCII stand-ins.
Charset CharsetForCodeset(std::string_view codeset);

// One printable ASCII character (0x20..0x7E) for every code page 437 code. Letters with
// accents become their base letter, so Hungarian text stays readable; shades and blocks
// become '#', box drawing '+', '-' and '|'. The table in ascii_fallback.cpp lists them all.
extern const std::array<char, 256> kAsciiStandIn;

inline char AsciiStandIn(std::uint8_t code) { return kAsciiStandIn[code]; }

// Typed bytes of a Latin-1 terminal as UTF-8, for the key decoder, which reads UTF-8:
// ASCII passes through, every byte above 0x7F becomes the character U+0080..U+00FF.
std::string Latin1ToUtf8(std::string_view bytes);

}  // namespace console
