// Terminal bytes in, typed input events out: PC keys, and the terminal's replies to the
// questions the backend asked. The only reader of terminal input. Pure: no I/O, no clock
// of its own. The caller passes the time bytes arrived and calls Settle once Deadline()
// has passed, so a lone Esc is told from the start of a sequence by time, not by how the
// bytes were split into reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/clock.h"
#include "console/terminal/input_event.h"
#include "console/terminal/key_table.h"

namespace console {

class KeyDecoder {
 public:
  // How long a lone Esc (or an unfinished sequence) waits for more bytes. Long enough for
  // a sequence split by ssh or a slow link, short enough that Esc still feels immediate.
  static constexpr Micros kEscTimeout = 40 * kMicrosPerMilli;
  // The most bytes held back at once; a longer sequence is skipped to its end, unread.
  static constexpr std::size_t kMaxHeldBytes = 32;

  // How long after the question a cursor position report is waited for. Its form is also
  // that of modified F3 (`CSI 1;2 R` is Shift-F3), so it is read as a reply only while
  // one is due; a terminal that never answers gives Shift-F3 back after this.
  static constexpr Micros kReplyPatience = 2'000 * kMicrosPerMilli;

  // Decodes `bytes` received at `now`; complete events are appended to `events`.
  void Feed(std::string_view bytes, Micros now, std::vector<InputEvent>& events);
  // When bytes are held back (a lone Esc, half a sequence, half a UTF-8 character): the
  // time at which Settle will resolve them. nullopt when nothing is held.
  std::optional<Micros> Deadline() const;
  // Resolves held bytes whose deadline has passed by `now` (a lone Esc becomes Code(27);
  // an unfinished sequence or UTF-8 character is dropped whole).
  void Settle(Micros now, std::vector<InputEvent>& events);

  // The backend has asked for the cursor position at `now`: the next `CSI row;column R`
  // within kReplyPatience is that answer, not a key.
  void ExpectCursorReport(Micros now) { cursor_report_due_until_ = now + kReplyPatience; }
  // Whether that answer is still to come at `now`.
  bool CursorReportDue(Micros now) const {
    return cursor_report_due_until_ && now <= *cursor_report_due_until_;
  }

 private:
  // The tests' look at the bytes held back (tests/support/key_decoder_probe.h).
  friend struct KeyDecoderProbe;

  enum class State : std::uint8_t {
    kGround,         // nothing held
    kEsc,            // ESC
    kEscEsc,         // ESC ESC: two Escs, or rxvt's Alt before a sequence
    kSequence,       // ESC [ or ESC O (or C1 CSI or SS3) and what followed
    kLinuxFunction,  // ESC [ [
    kSkipSequence,   // an overlong sequence, skipped up to its final byte
    kUtf8,           // the first bytes of a UTF-8 character
    kStringStart,    // ESC ], ESC P, ESC X, ESC _ or ESC ^: a string, or Alt with that key
    kString,         // inside an OSC, DCS, SOS, APC or PM string, skipped to its end
    kStringEsc,      // an ESC inside such a string: `ESC \` ends it
    kMouse,          // the three raw bytes of an X10 mouse report, skipped (or none: st)
  };

  void Step(unsigned char byte, std::vector<InputEvent>& keys);
  void StepGround(unsigned char byte, std::vector<InputEvent>& keys);
  void StepAfterEsc(unsigned char byte, std::vector<InputEvent>& keys);
  void StepAfterDoubleEsc(unsigned char byte, std::vector<InputEvent>& keys);
  void StepSequence(unsigned char byte, std::vector<InputEvent>& keys);
  void StepLinuxFunction(unsigned char byte, std::vector<InputEvent>& keys);
  void StepSkipSequence(unsigned char byte, std::vector<InputEvent>& keys);
  void StepUtf8(unsigned char byte, std::vector<InputEvent>& keys);
  void StepStringStart(unsigned char byte, std::vector<InputEvent>& keys);
  void StepString(unsigned char byte, std::vector<InputEvent>& keys);
  // Ends a string at its terminator: a DCS that answers XTGETTCAP becomes a reply.
  void EndString(std::vector<InputEvent>& keys);
  void StepStringEsc(unsigned char byte, std::vector<InputEvent>& keys);
  void StepMouse(unsigned char byte, std::vector<InputEvent>& keys);
  // What st's Ctrl-Delete, `CSI M` alone, stands for.
  static InputEvent StDeleteKey();
  // A reply the finished sequence is, if it is one.
  std::optional<TerminalReply> ReplyFor(const key_table::Sequence& sequence);

  void StartSequence(key_table::Introducer introducer, unsigned char byte);
  void FinishSequence(key_table::Introducer introducer, unsigned char final_byte,
                      std::vector<InputEvent>& keys);
  void StartC1(unsigned char control);
  void StartUtf8(unsigned char lead);
  // Drops what is held and decodes `byte` afresh, so a broken sequence or character never
  // swallows the key that interrupted it.
  void Abandon(unsigned char byte, std::vector<InputEvent>& keys);
  void Reset();

  State state_ = State::kGround;
  std::string held_;
  Micros last_byte_at_ = 0;

  key_table::Introducer introducer_ = key_table::Introducer::kCsi;
  std::size_t body_start_ = 0;  // where the sequence's parameters start in held_
  bool alt_prefix_ = false;
  int mouse_bytes_left_ = 0;
  std::optional<Micros> cursor_report_due_until_;

  // Inside a string: continuation bytes still due of a UTF-8 character, and whether its
  // lead was C2 (so that C2 9C, ST in UTF-8, ends the string).
  int string_utf8_left_ = 0;
  bool string_after_c2_ = false;
  // A DCS's first bytes, as far as a reply to a question of ours runs; longer ones are no
  // reply, and only this much of any string is ever kept.
  bool string_is_dcs_ = false;
  std::string string_text_;

  int utf8_remaining_ = 0;
  bool utf8_broken_ = false;  // a continuation byte was out of range: no character comes
  char32_t utf8_value_ = 0;
  unsigned char utf8_low_ = 0x80;  // the range the next continuation byte must be in
  unsigned char utf8_high_ = 0xBF;
};

}  // namespace console
