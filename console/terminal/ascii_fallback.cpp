#include "console/terminal/ascii_fallback.h"

#include <algorithm>
#include <cctype>

#include "console/cp437.h"

namespace console {
namespace {

// Sixteen codes per row, the glyph of each above its stand-in.
//
//        0 1 2 3 4 5 6 7 8 9 A B C D E F
// 0x00     ☺ ☻ ♥ ♦ ♣ ♠ • ◘ ○ ◙ ♂ ♀ ♪ ♫ ☼
//          o o * * * * . . o o . . . . *
// 0x10   ► ◄ ↕ ‼ ¶ § ▬ ↨ ↑ ↓ → ← ∟ ↔ ▲ ▼
//        > < | ! P S - | ^ v > < L - ^ v
// 0x20..0x7E   themselves
// 0x7F   ⌂ -> ^
// 0x80   Ç ü é â ä à å ç ê ë è ï î ì Ä Å
//        C u e a a a a c e e e i i i A A
// 0x90   É æ Æ ô ö ò û ù ÿ Ö Ü ¢ £ ¥ ₧ ƒ
//        E a A o o o u u y O U c L Y P f
// 0xA0   á í ó ú ñ Ñ ª º ¿ ⌐ ¬ ½ ¼ ¡ « »
//        a i o u n N a o ? - - / / ! < >
// 0xB0   ░ ▒ ▓ │ ┤ ╡ ╢ ╖ ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
//        : # # | + + + + + + | + + + + +
// 0xC0   └ ┴ ┬ ├ ─ ┼ ╞ ╟ ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
//        + + + + - + + + + + + + + - + +
// 0xD0   ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫ ╪ ┘ ┌ █ ▄ ▌ ▐ ▀
//        + + + + + + + + + + + # # # # #
// 0xE0   α ß Γ π Σ σ µ τ Φ Θ Ω δ ∞ φ ε ∩
//        a B G p S s u t F O O d 8 f e n
// 0xF0   ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈ ° ∙ · √ ⁿ ² ■ (no-break space)
//        = + > < ( ) / ~ o . . V n 2 #
constexpr std::string_view kControlRange =
    " oo****..oo....*"
    "><|!PS-|^v><L-^v";
constexpr std::string_view kUpperHalf =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--//!<>"
    ":##|++++++|+++++"
    "++++-++++++++-++"
    "+++++++++++#####"
    "aBGpSsutFOOd8fen"
    "=+><()/~o..Vn2# ";

constexpr std::array<char, 256> MakeTable() {
  static_assert(kControlRange.size() == 32 && kUpperHalf.size() == 128);
  std::array<char, 256> table{};
  for (int code = 0; code < 32; ++code) table[code] = kControlRange[code];
  for (int code = 32; code < 127; ++code) table[code] = static_cast<char>(code);
  table[127] = '^';
  for (int code = 128; code < 256; ++code) table[code] = kUpperHalf[code - 128];
  return table;
}

}  // namespace

const std::array<char, 256> kAsciiStandIn = MakeTable();

Charset CharsetForCodeset(std::string_view codeset) {
  std::string name;
  for (char c : codeset) {
    if (c != '-' && c != '_')
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  constexpr std::string_view kUtf8Names[] = {"utf8", "ansix3.41968", "ascii", "usascii"};
  const bool utf8 =
      std::find(std::begin(kUtf8Names), std::end(kUtf8Names), name) != std::end(kUtf8Names);
  return utf8 ? Charset::kUtf8 : Charset::kAscii;
}

std::string Latin1ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    // Latin-1 is the first 256 code points, so each byte is its own code point.
    AppendUtf8(out, static_cast<unsigned char>(c));
  }
  return out;
}

}  // namespace console
