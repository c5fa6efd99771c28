// The key decoder on arbitrary bytes arriving in arbitrary pieces at arbitrary times.
// Checked: it holds back a bounded number of bytes; every key it makes is one a PC
// keyboard gives; pieces arriving at the same moment decode as if they came in one
// read; once the timeout has passed nothing held before changes what comes next; and
// settling early does nothing.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "console/terminal/key_decoder.h"
#include "tests/fuzz/key_script.h"
#include "tests/support/key_decoder_probe.h"

namespace {

using console::InputEvent;
using console::KeyDecoder;
using console::KeyEvent;
using console::Micros;

void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "key decoder: %s\n", what);
  std::abort();
}

void CheckKeys(const std::vector<InputEvent>& events) {
  for (const InputEvent& event : events) {
    const auto* key_event = std::get_if<KeyEvent>(&event);
    if (key_event == nullptr) continue;  // a reply: any numbers a terminal may send
    const KeyEvent& key = *key_event;
    switch (key.kind) {
      case KeyEvent::Kind::kCode:
        Require(key.code != 0, "a one-code key with code 0");
        Require(key.code != 3, "Ctrl-C as a code instead of a break");
        // 127 is no DEL byte (that is Backspace, 8) but Ctrl-Backspace, from a protocol.
        break;
      case KeyEvent::Kind::kExtended:
        Require(fuzz::IsPcScanCode(key.code), "an extended key with a scan code no PC gives");
        break;
    }
  }
}

void CheckHeld(const KeyDecoder& decoder) {
  Require(console::KeyDecoderProbe::HeldBytes(decoder) <= KeyDecoder::kMaxHeldBytes,
          "holds more bytes than its limit");
  Require(console::KeyDecoderProbe::HeldBytes(decoder) == 0 || decoder.Deadline().has_value(),
          "holds bytes without a deadline");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  KeyDecoder whole;     // each piece in one Feed
  KeyDecoder bytewise;  // the same piece a byte at a time, at the same moment
  Micros now = 0;
  if (in.ConsumeBool()) {
    // As after the glyph-width question: a cursor report is due.
    whole.ExpectCursorReport(now);
    bytewise.ExpectCursorReport(now);
  }
  while (in.remaining_bytes() > 0) {
    // Gaps on both sides of the timeout, and exactly at it.
    const int gap_ms = in.ConsumeIntegralInRange<int>(0, 100);
    const std::string piece = in.ConsumeRandomLengthString(64);
    now += gap_ms * console::kMicrosPerMilli;

    std::vector<InputEvent> from_whole;
    std::vector<InputEvent> from_bytes;
    const auto deadline = whole.Deadline();
    if (deadline && now >= *deadline) {
      // Past the deadline the piece decodes exactly as on a fresh decoder.
      std::vector<InputEvent> settled;
      whole.Settle(now, settled);
      CheckKeys(settled);
      Require(console::KeyDecoderProbe::HeldBytes(whole) == 0 && !whole.Deadline(),
              "settling left bytes held");
      // A decoder with nothing held; only whether a cursor report is due carries over.
      KeyDecoder fresh = whole;
      std::vector<InputEvent> fresh_keys;
      fresh.Feed(piece, now, fresh_keys);
      whole.Feed(piece, now, from_whole);
      Require(from_whole == fresh_keys, "bytes held before the timeout changed later keys");
      from_whole.insert(from_whole.begin(), settled.begin(), settled.end());
    } else {
      if (deadline) {
        const std::size_t held = console::KeyDecoderProbe::HeldBytes(whole);
        std::vector<InputEvent> early;
        whole.Settle(now, early);
        Require(early.empty() && console::KeyDecoderProbe::HeldBytes(whole) == held,
                "settling before the deadline acted");
      }
      whole.Feed(piece, now, from_whole);
    }
    bytewise.Settle(now, from_bytes);
    for (const char c : piece) bytewise.Feed(std::string(1, c), now, from_bytes);
    if (piece.empty()) bytewise.Feed({}, now, from_bytes);

    CheckKeys(from_whole);
    CheckHeld(whole);
    CheckHeld(bytewise);
    Require(from_whole == from_bytes, "a piece read at once and byte by byte decode differently");
    Require(
        console::KeyDecoderProbe::HeldBytes(whole) == console::KeyDecoderProbe::HeldBytes(bytewise),
        "held bytes depend on how reads split");
  }
  // The end of input: whatever is held resolves at its deadline.
  if (const auto deadline = whole.Deadline()) {
    std::vector<InputEvent> last;
    whole.Settle(*deadline, last);
    CheckKeys(last);
    Require(console::KeyDecoderProbe::HeldBytes(whole) == 0 && !whole.Deadline(),
            "settling at the deadline left bytes");
  }
  return 0;
}
