// Typed text: UTF-8 from the terminal, split and timed arbitrarily, against a model of
// what each typed character must give.
//  - Typed characters (mode 0): every character whose bytes all arrive within the
//    timeout of each other gives its code page 437 code (or nothing, when the code page
//    has no such glyph); one cut by a pause gives nothing and leaves the next intact,
//    unless a byte of it after the pause is 80..9F: alone, that is a C1 control, and the
//    model stops there (see mode 1).
//  - Raw bytes (mode 1): printable ASCII and any bytes from 0x80 up, against a decoder
//    written from the UTF-8 rules by value: a complete, shortest-form scalar value is a
//    character; anything else is dropped without swallowing the byte that ended it.
//    A C1 control (a byte 80..9F where a character would start, or U+0080..U+009F in
//    UTF-8) is no text: it may start a sequence or a string, which the key decoder's own
//    target checks. The model stops there, and what came before must be decoded as it
//    says.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/terminal/key_decoder.h"

namespace {

using console::KeyDecoder;
using console::KeyEvent;
using console::Micros;

constexpr int kTimeoutMs = static_cast<int>(KeyDecoder::kEscTimeout / console::kMicrosPerMilli);

void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "typed UTF-8: %s\n", what);
  std::abort();
}

// The code whose glyph is `cp`: printable ASCII stands for itself, the upper half is
// looked up in the glyph table. The pictures of codes 0..31 and 127 cannot be typed.
std::optional<std::uint8_t> ModelCode(char32_t cp) {
  if (cp >= 0x20 && cp <= 0x7E) return static_cast<std::uint8_t>(cp);
  for (int code = 0x80; code <= 0xFF; ++code) {
    if (console::kCp437ToUnicode[code] == cp) return static_cast<std::uint8_t>(code);
  }
  return std::nullopt;
}

std::vector<console::InputEvent> Codes(const std::vector<std::uint8_t>& codes) {
  std::vector<console::InputEvent> keys;
  for (const std::uint8_t code : codes) keys.push_back(KeyEvent::Code(code));
  return keys;
}

void TypedCharacters(FuzzedDataProvider& in) {
  KeyDecoder decoder;
  std::vector<console::InputEvent> got;
  std::vector<std::uint8_t> want;
  Micros now = 0;
  bool modelled = true;  // false once a cut character has left a C1 control
  while (in.remaining_bytes() > 0) {
    char32_t cp = 0;
    switch (in.ConsumeIntegralInRange<int>(0, 2)) {
      case 0:  // a glyph of the code page, the programs' own characters included
        cp = console::kCp437ToUnicode[in.ConsumeIntegral<std::uint8_t>()];
        break;
      case 1:
        cp = in.ConsumeIntegralInRange<char32_t>(0x20, 0x7E);
        break;
      default:
        // From U+00A0: U+0080..U+009F are C1 controls, which a terminal never types.
        cp = in.ConsumeIntegralInRange<char32_t>(0xA0, 0x10FFFF);
        if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;
        break;
    }
    std::string bytes;
    console::AppendUtf8(bytes, cp);
    bool whole = true;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      // Mostly quick, sometimes a pause as long as the timeout or longer.
      const int gap = in.ConsumeBool() ? 0 : in.ConsumeIntegralInRange<int>(0, 2 * kTimeoutMs);
      if (i > 0 && gap >= kTimeoutMs) whole = false;
      if (!whole && static_cast<unsigned char>(bytes[i]) <= 0x9F) modelled = false;
      now += Micros{gap} * console::kMicrosPerMilli;
      decoder.Feed(bytes.substr(i, 1), now, got);
    }
    if (whole && modelled) {
      if (const auto code = ModelCode(cp)) want.push_back(*code);
    }
  }
  if (const auto deadline = decoder.Deadline()) decoder.Settle(*deadline, got);
  if (!modelled) got.resize(std::min(got.size(), want.size()));
  Require(got == Codes(want), "typed characters decode to other keys");
}

bool IsC1(char32_t c) { return c >= 0x80 && c <= 0x9F; }

// The characters of one run of bytes read without a pause, decoded by value. False when
// the run reaches a C1 control, where the model stops.
bool ModelDecode(const std::string& bytes, std::vector<std::uint8_t>& out) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    if (IsC1(lead)) return false;
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || lead < 0xC2 || lead > 0xF4) {  // a byte that never leads
      ++i;
      continue;
    }
    char32_t cp = lead & (0x7F >> length);
    std::size_t j = i + 1;
    while (j < i + length && j < bytes.size() &&
           (static_cast<unsigned char>(bytes[j]) & 0xC0) == 0x80) {
      cp = (cp << 6) | (static_cast<unsigned char>(bytes[j]) & 0x3F);
      ++j;
    }
    if (j == i + static_cast<std::size_t>(length)) {
      constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
      const bool valid =
          cp >= kShortest[length] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
      if (valid && IsC1(cp)) return false;
      if (valid) {
        if (const auto code = ModelCode(cp)) out.push_back(*code);
      }
    }
    // An incomplete or invalid character is dropped; the byte that broke it (if any)
    // starts afresh.
    i = j;
  }
  return true;
}

void RawBytes(FuzzedDataProvider& in) {
  KeyDecoder decoder;
  std::vector<console::InputEvent> got;
  std::vector<std::uint8_t> want;
  std::string run;  // bytes since the last pause of the timeout or longer
  Micros now = 0;
  Micros last_byte_at = 0;
  bool modelled = true;  // false once the model has met a C1 control
  while (in.remaining_bytes() > 0) {
    const int gap = in.ConsumeIntegralInRange<int>(0, 2 * kTimeoutMs);
    std::string piece = in.ConsumeRandomLengthString(16);
    for (char& c : piece) {
      // Printable ASCII and the upper half only: control codes and Esc are keys of their
      // own, checked by the key decoder's target.
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = static_cast<char>(c | 0x80);
    }
    now += Micros{gap} * console::kMicrosPerMilli;
    if (piece.empty()) continue;
    if (now - last_byte_at >= KeyDecoder::kEscTimeout) {
      if (modelled) modelled = ModelDecode(run, want);
      run.clear();
    }
    decoder.Feed(piece, now, got);
    last_byte_at = now;
    run += piece;
  }
  if (modelled) modelled = ModelDecode(run, want);
  if (const auto deadline = decoder.Deadline()) decoder.Settle(*deadline, got);
  if (!modelled) got.resize(std::min(got.size(), want.size()));
  Require(got == Codes(want), "raw bytes decode to other keys than the UTF-8 rules give");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  if (in.ConsumeBool()) {
    TypedCharacters(in);
  } else {
    RawBytes(in);
  }
  return 0;
}
