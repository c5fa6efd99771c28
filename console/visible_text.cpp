/*
 * Walks the text once from left to right and picks one outcome at each position: a kept line end,
 * a plain ASCII character, a UTF-8 sequence decoded by SequenceLength and judged by Hidden, or an
 * escape spelled by Escaped. The decoder's length also says how far to move on, so a malformed
 * byte costs one step and decoding starts afresh at the next.
 */
#include "console/visible_text.h"

#include <cstdint>
#include <cstdio>

namespace console {
namespace {

std::string Escaped(unsigned char byte) {
  switch (byte) {
    case '\t':
      return "\\t";
    case '\r':
      return "\\r";
    case '\n':
      return "\\n";
    default: {
      char text[8];
      std::snprintf(text, sizeof text, "\\x%02x", byte);
      return text;
    }
  }
}

// The length of the valid UTF-8 sequence of at least two bytes at `at`, or 0.
std::size_t SequenceLength(std::string_view text, std::size_t at, std::uint32_t* code) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  // A lead of F5 or more has come out as 3 above, so it is turned down here.
  if (lead >= 0xF5) length = 0;
  if (length == 0 || at + length > text.size()) return 0;
  // The mask keeps the lead's payload bits: E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
  std::uint32_t value = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return 0;
    value = value << 6 | (next & 0x3F);
  }
  // Refuses overlong forms: E0 80 80 decodes to 0, below the 0x800 that needs three bytes.
  const std::uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *code = value;
  return length;
}

// C1 controls, and the marks that turn the direction of what follows.
bool Hidden(std::uint32_t code) {
  return (code >= 0x80 && code <= 0x9F) || (code >= 0x202A && code <= 0x202E) ||
         (code >= 0x2066 && code <= 0x2069) || code == 0x200E || code == 0x200F || code == 0x061C;
}

}  // namespace

std::string VisibleText(std::string_view text, bool keepNewlines) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\n' && keepNewlines) {
      shown += '\n';
      ++i;
    } else if (byte >= 0x20 && byte < 0x7F) {
      shown += static_cast<char>(byte);
      ++i;
    } else if (std::uint32_t code = 0; byte >= 0x80) {
      const std::size_t length = SequenceLength(text, i, &code);
      if (length == 0 || Hidden(code)) {
        // A hidden character is spelled byte by byte, so U+0085 becomes \xc2\x85.
        for (std::size_t k = 0; k < (length == 0 ? 1 : length); ++k) {
          shown += Escaped(static_cast<unsigned char>(text[i + k]));
        }
        i += length == 0 ? 1 : length;
      } else {
        shown.append(text.substr(i, length));
        i += length;
      }
    } else {
      shown += Escaped(byte);
      ++i;
    }
  }
  return shown;
}

}  // namespace console
