#include "console/terminal/key_decoder.h"

#include <algorithm>

#include "console/cp437.h"

namespace console {
namespace {

using key_table::Introducer;

constexpr unsigned char kEscByte = 0x1B;

bool IsParameterOrIntermediate(unsigned char b) { return b >= 0x20 && b <= 0x3F; }
bool IsFinal(unsigned char b) { return b >= 0x40 && b <= 0x7E; }

// What follows ESC to start a string a terminal may send (OSC `]`, DCS `P`, SOS `X`,
// APC `_`, PM `^`); it runs to BEL or ST (`ESC \`, or the C1 ST). No key sends one, except
// that the same two bytes alone are Alt with that key.
bool IsStringIntroducer(unsigned char b) {
  return b == ']' || b == 'P' || b == 'X' || b == '_' || b == '^';
}

// XTGETTCAP's answer for a capability the terminal has: `1+r`, the name in hex, and
// optionally `=` and the value in hex. Only `rep` is asked; its name is 726570 ("rep"),
// the hex in either case (kitty answers in lower case, foot in upper). The value is a
// terminfo string, 40 hex digits in kitty's and foot's answers; a string's bytes are kept
// only up to kLongestDcsReply, so a flood of them holds no more than that.
constexpr std::size_t kLongestDcsReply = 256;
bool IsHexDigits(std::string_view text) {
  return text.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}
bool IsRepeatCapabilityFound(std::string_view text) {
  constexpr std::string_view kFound = "1+r";
  constexpr std::string_view kName = "726570";
  if (text.size() > kLongestDcsReply || !text.starts_with(kFound)) return false;
  const std::string_view name = text.substr(kFound.size(), kName.size());
  const std::string_view after = text.substr(kFound.size() + name.size());
  if (!after.empty() && (after.front() != '=' || !IsHexDigits(after.substr(1)))) return false;
  return std::equal(name.begin(), name.end(), kName.begin(), kName.end(),
                    [](char a, char b) { return (a | 0x20) == b; });
}

constexpr unsigned char kBell = 0x07;

// The C1 controls (8-bit forms of ESC and a letter) that start something a terminal sends.
constexpr unsigned char kC1Ss3 = 0x8F;
constexpr unsigned char kC1Dcs = 0x90;
constexpr unsigned char kC1Sos = 0x98;
constexpr unsigned char kC1Csi = 0x9B;
constexpr unsigned char kC1St = 0x9C;
constexpr unsigned char kC1Osc = 0x9D;
constexpr unsigned char kC1Pm = 0x9E;
constexpr unsigned char kC1Apc = 0x9F;
bool IsC1(char32_t c) { return c >= 0x80 && c <= 0x9F; }

// The parameters of a reply: numbers separated by ';', after an optional private marker
// and before optional intermediates. nullopt when anything else is there.
struct ReplyParameters {
  char marker = 0;
  int values[2] = {0, 0};
  int count = 0;
  std::string_view intermediates;
};
std::optional<ReplyParameters> ParseReply(std::string_view body) {
  ReplyParameters reply;
  if (!body.empty() && body.front() >= 0x3C && body.front() <= 0x3F) {
    reply.marker = body.front();
    body.remove_prefix(1);
  }
  const auto end = body.find_first_not_of("0123456789;");
  reply.intermediates = end == body.npos ? std::string_view() : body.substr(end);
  body = body.substr(0, end);
  if (reply.intermediates.find_first_not_of(" !\"#$%&'()*+,-./") != std::string_view::npos) {
    return std::nullopt;
  }
  if (body.empty()) return reply;
  reply.count = 1;
  for (const char c : body) {
    if (c == ';') {
      if (++reply.count > 2) return std::nullopt;
    } else {
      int& value = reply.values[reply.count - 1];
      value = std::min(value * 10 + (c - '0'), 99'999);
    }
  }
  return reply;
}

using key_table::SingleByteKey;

// Well-formed UTF-8 leads: how many continuation bytes follow, and the range the first
// of them must be in. The narrowed ranges shut out overlong forms (E0, F0), surrogates
// (ED) and code points past U+10FFFF (F4). C0, C1 and F5..FF never lead.
struct Utf8Lead {
  unsigned char first, last;
  int continuations;
  unsigned char low, high;
};
constexpr Utf8Lead kUtf8Leads[] = {
    {0xC2, 0xDF, 1, 0x80, 0xBF}, {0xE0, 0xE0, 2, 0xA0, 0xBF}, {0xE1, 0xEC, 2, 0x80, 0xBF},
    {0xED, 0xED, 2, 0x80, 0x9F}, {0xEE, 0xEF, 2, 0x80, 0xBF}, {0xF0, 0xF0, 3, 0x90, 0xBF},
    {0xF1, 0xF3, 3, 0x80, 0xBF}, {0xF4, 0xF4, 3, 0x80, 0x8F},
};

// rxvt's `ESC [2$` (Shift-Insert) ends in '$', which is an intermediate byte in the
// generic grammar. It is taken as a final only after a lone number, so replies such as
// `CSI 1;2 $ y` (never asked for, but harmless) still parse to their real end.
bool IsRxvtShiftFinal(unsigned char b, std::string_view body) {
  return b == '$' && !body.empty() && body.find_first_not_of("0123456789") == body.npos;
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes, Micros now, std::vector<InputEvent>& keys) {
  // Whatever was held and has run out of time is settled before the new bytes count.
  Settle(now, keys);
  if (cursor_report_due_until_ && now > *cursor_report_due_until_) {
    cursor_report_due_until_.reset();
  }
  for (const char c : bytes) Step(static_cast<unsigned char>(c), keys);
  if (!bytes.empty()) last_byte_at_ = now;
}

std::optional<Micros> KeyDecoder::Deadline() const {
  if (state_ == State::kGround) return std::nullopt;
  return last_byte_at_ + kEscTimeout;
}

void KeyDecoder::Settle(Micros now, std::vector<InputEvent>& keys) {
  if (state_ == State::kGround || now < last_byte_at_ + kEscTimeout) return;
  switch (state_) {
    case State::kEsc:
      keys.push_back(KeyEvent::Code(keys::kEsc));
      break;
    case State::kEscEsc:
      keys.push_back(KeyEvent::Code(keys::kEsc));
      keys.push_back(KeyEvent::Code(keys::kEsc));
      break;
    case State::kSequence:
      // `ESC O` with nothing after it is what Alt-Shift-O sends, `ESC [` Alt-[; any other
      // unfinished sequence is dropped.
      if (held_.size() == body_start_ && held_.front() == static_cast<char>(kEscByte)) {
        if (alt_prefix_) keys.push_back(KeyEvent::Code(keys::kEsc));
        const char key = introducer_ == Introducer::kSs3 ? 'O' : '[';
        keys.push_back(KeyEvent::Extended(*key_table::AltKeyScanCode(key)));
      }
      break;
    case State::kStringStart:
      // Nothing came after the introducer: it was Alt with that key, or Esc and the key.
      if (const auto scan = key_table::AltKeyScanCode(held_.back())) {
        keys.push_back(KeyEvent::Extended(*scan));
      } else {
        keys.push_back(KeyEvent::Code(keys::kEsc));
        keys.push_back(KeyEvent::Code(static_cast<std::uint8_t>(held_.back())));
      }
      break;
    case State::kMouse:
      // `CSI M` and nothing after it: st's Ctrl-Delete. A report cut short is dropped.
      if (mouse_bytes_left_ == 3) keys.push_back(StDeleteKey());
      break;
    default:
      break;  // half a sequence or a character: dropped whole
  }
  Reset();
}

void KeyDecoder::Step(unsigned char byte, std::vector<InputEvent>& keys) {
  // clang-format off
  switch (state_) {
    case State::kGround: return StepGround(byte, keys);
    case State::kEsc: return StepAfterEsc(byte, keys);
    case State::kEscEsc: return StepAfterDoubleEsc(byte, keys);
    case State::kSequence: return StepSequence(byte, keys);
    case State::kLinuxFunction: return StepLinuxFunction(byte, keys);
    case State::kSkipSequence: return StepSkipSequence(byte, keys);
    case State::kUtf8: return StepUtf8(byte, keys);
    case State::kStringStart: return StepStringStart(byte, keys);
    case State::kString: return StepString(byte, keys);
    case State::kStringEsc: return StepStringEsc(byte, keys);
    case State::kMouse: return StepMouse(byte, keys);
  }
  // clang-format on
}

void KeyDecoder::StepGround(unsigned char byte, std::vector<InputEvent>& keys) {
  if (byte == kEscByte) {
    held_.push_back(static_cast<char>(byte));
    state_ = State::kEsc;
  } else if (IsC1(byte)) {
    StartC1(byte);
  } else if (byte >= 0x80) {
    StartUtf8(byte);
  } else if (const auto key = SingleByteKey(byte)) {
    keys.push_back(AsInput(*key));
  }
}

// After a lone Esc: `[` or `O` starts a sequence, `]`, `P`, `_` or `^` a string; a key
// that Alt combines with on the PC (a letter in either case, a digit, punctuation, Enter,
// Backspace, Tab) is Alt with that key; anything else means the Esc was a key of its
// own, and the byte is decoded as if the Esc had not been there (so Esc followed quickly
// by Ctrl-A gives Esc, then Ctrl-A).
void KeyDecoder::StepAfterEsc(unsigned char byte, std::vector<InputEvent>& keys) {
  if (byte == kEscByte) {
    held_.push_back(static_cast<char>(byte));
    state_ = State::kEscEsc;
  } else if (byte == '[') {
    StartSequence(Introducer::kCsi, byte);
  } else if (byte == 'O') {
    StartSequence(Introducer::kSs3, byte);
  } else if (IsStringIntroducer(byte)) {
    held_.push_back(static_cast<char>(byte));
    state_ = State::kStringStart;
  } else if (const auto scan = key_table::AltKeyScanCode(static_cast<char>(byte))) {
    keys.push_back(KeyEvent::Extended(*scan));
    Reset();
  } else if (byte == ' ') {
    // Alt-Space: the PC gives a plain space.
    keys.push_back(KeyEvent::Code(' '));
    Reset();
  } else {
    keys.push_back(KeyEvent::Code(keys::kEsc));
    Abandon(byte, keys);
  }
}

// Two Escs: rxvt's Alt before a sequence if `[` or `O` follows; otherwise the first was
// a plain Esc and the second starts afresh.
void KeyDecoder::StepAfterDoubleEsc(unsigned char byte, std::vector<InputEvent>& keys) {
  if (byte == '[' || byte == 'O') {
    alt_prefix_ = true;
    StartSequence(byte == '[' ? Introducer::kCsi : Introducer::kSs3, byte);
    return;
  }
  keys.push_back(KeyEvent::Code(keys::kEsc));
  held_.erase(0, 1);
  state_ = State::kEsc;
  StepAfterEsc(byte, keys);
}

void KeyDecoder::StartSequence(Introducer introducer, unsigned char byte) {
  held_.push_back(static_cast<char>(byte));
  introducer_ = introducer;
  body_start_ = held_.size();
  state_ = State::kSequence;
}

void KeyDecoder::StepSequence(unsigned char byte, std::vector<InputEvent>& keys) {
  const std::string_view body = std::string_view(held_).substr(body_start_);
  // rxvt's Shift final, `$`, is an intermediate byte: its branch ends the sequence as a
  // final does, before the intermediates' branch would hold it.
  // NOLINTBEGIN(bugprone-branch-clone)
  if (introducer_ == Introducer::kCsi && body.empty() && byte == '[') {
    held_.push_back(static_cast<char>(byte));
    state_ = State::kLinuxFunction;
  } else if (introducer_ == Introducer::kCsi && IsRxvtShiftFinal(byte, body)) {
    FinishSequence(introducer_, byte, keys);
  } else if (IsParameterOrIntermediate(byte)) {
    if (held_.size() >= kMaxHeldBytes) {
      held_.clear();
      state_ = State::kSkipSequence;
    } else {
      held_.push_back(static_cast<char>(byte));
    }
  } else if (IsFinal(byte)) {
    FinishSequence(introducer_, byte, keys);
  } else {
    Abandon(byte, keys);  // a control byte, DEL or a non-ASCII byte cannot be inside
  }
  // NOLINTEND(bugprone-branch-clone)
}

void KeyDecoder::StepLinuxFunction(unsigned char byte, std::vector<InputEvent>& keys) {
  if (IsFinal(byte)) {
    body_start_ = held_.size();
    FinishSequence(Introducer::kLinuxFunction, byte, keys);
  } else {
    Abandon(byte, keys);
  }
}

void KeyDecoder::StepSkipSequence(unsigned char byte, std::vector<InputEvent>& keys) {
  if (IsFinal(byte)) {
    Reset();
  } else if (!IsParameterOrIntermediate(byte)) {
    Abandon(byte, keys);
  }
}

void KeyDecoder::FinishSequence(Introducer introducer, unsigned char final_byte,
                                std::vector<InputEvent>& keys) {
  const key_table::Sequence sequence{
      .introducer = introducer,
      .body = std::string_view(held_).substr(body_start_),
      .final_byte = static_cast<char>(final_byte),
      .extra_modifiers = alt_prefix_ ? key_table::kAlt : 0,
  };
  if (introducer == Introducer::kCsi && sequence.body.empty() && final_byte == 'M') {
    // An X10 mouse report, whose three raw bytes follow at once, whatever they are; or
    // st's Ctrl-Delete, after which nothing comes so soon (see StepMouse and Settle).
    Reset();
    mouse_bytes_left_ = 3;
    state_ = State::kMouse;
    return;
  }
  // The one place a sequence becomes a reply or a key; one that is neither is dropped
  // whole. A reply after a second Esc is the answer and an Esc typed just before it came,
  // read with it: the Esc is a key of its own, not rxvt's Alt.
  if (const auto reply = ReplyFor(sequence)) {
    if (alt_prefix_) keys.push_back(KeyEvent::Code(keys::kEsc));
    keys.push_back(*reply);
  } else if (const auto key = key_table::KeyFor(sequence)) {
    keys.push_back(AsInput(*key));
  }
  Reset();
}

std::optional<TerminalReply> KeyDecoder::ReplyFor(const key_table::Sequence& sequence) {
  if (sequence.introducer != Introducer::kCsi) return std::nullopt;
  const auto reply = ParseReply(sequence.body);
  if (!reply) return std::nullopt;
  if (sequence.final_byte == 'y' && reply->marker == '?' && reply->intermediates == "$" &&
      reply->count == 2) {
    return TerminalReply{TerminalReply::Kind::kMode, reply->values[0], reply->values[1]};
  }
  if (sequence.final_byte == 'R' && cursor_report_due_until_ && reply->marker == 0 &&
      reply->intermediates.empty() && reply->count == 2) {
    cursor_report_due_until_.reset();
    return TerminalReply{TerminalReply::Kind::kCursorPosition, reply->values[0], reply->values[1]};
  }
  return std::nullopt;
}

void KeyDecoder::StepStringStart(unsigned char byte, std::vector<InputEvent>& keys) {
  string_is_dcs_ = held_.back() == 'P';
  held_.clear();  // a string's bytes are never kept, however long it runs
  state_ = State::kString;
  StepString(byte, keys);
}

// A string ends at BEL, `ESC \` or ST, whose C1 form may come as a byte or in UTF-8
// (C2 9C). Its text may be UTF-8 too, where 9C is also a continuation byte: the
// characters are followed so that such a byte ends the string only outside one.
void KeyDecoder::StepString(unsigned char byte, std::vector<InputEvent>& keys) {
  const bool continuation = byte >= 0x80 && byte <= 0xBF;
  if (continuation && string_utf8_left_ > 0) {
    if (string_after_c2_ && byte == kC1St) return EndString(keys);
    string_after_c2_ = false;
    --string_utf8_left_;
    return;
  }
  string_utf8_left_ = 0;
  string_after_c2_ = false;
  if (string_is_dcs_ && byte >= 0x20 && byte < 0x7F && string_text_.size() <= kLongestDcsReply)
    string_text_.push_back(static_cast<char>(byte));
  if (byte == kBell || byte == kC1St) {
    EndString(keys);
  } else if (byte == kEscByte) {
    state_ = State::kStringEsc;
  } else if (byte >= 0xC2 && byte <= 0xF4) {
    string_utf8_left_ = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
    string_after_c2_ = byte == 0xC2;
  }
}

// `ESC \` ends the string; an ESC before anything else ended it too, and starts afresh.
void KeyDecoder::StepStringEsc(unsigned char byte, std::vector<InputEvent>& keys) {
  if (byte == '\\') return EndString(keys);
  Reset();
  StepGround(kEscByte, keys);
  Step(byte, keys);
}

void KeyDecoder::EndString(std::vector<InputEvent>& keys) {
  if (string_is_dcs_ && IsRepeatCapabilityFound(string_text_))
    keys.push_back(TerminalReply{TerminalReply::Kind::kRepeat, 1, 0});
  Reset();
}

void KeyDecoder::StepMouse(unsigned char byte, std::vector<InputEvent>& keys) {
  // A report's first byte is 32 and up (32 plus the button); a control byte first means
  // `CSI M` was st's Ctrl-Delete, and the byte a key of its own.
  if (mouse_bytes_left_ == 3 && byte < 0x20) {
    keys.push_back(StDeleteKey());
    return Abandon(byte, keys);
  }
  if (--mouse_bytes_left_ <= 0) Reset();
}

InputEvent KeyDecoder::StDeleteKey() {
  const key_table::Sequence bare_m{
      .introducer = Introducer::kCsi, .body = {}, .final_byte = 'M', .extra_modifiers = 0};
  return AsInput(*key_table::KeyFor(bare_m));
}

// A C1 control, as a byte or in UTF-8 (U+0080..U+009F): how a terminal set for 8-bit
// controls (xterm's eightBitControls, a VT220) begins its replies and sequences. Neither
// form is ever a typed character: input is UTF-8 (or Latin-1, turned into UTF-8 before it
// gets here), where a lone byte 80..9F is no character and U+0080..U+009F are controls,
// never text; a typed code page 437 character 80..9F (Ç, ¢, ...) arrives as its own Unicode
// character's UTF-8. CSI and SS3 start a sequence as `ESC [` and `ESC O` do; DCS, SOS,
// OSC, PM and APC start a string; the others are dropped.
void KeyDecoder::StartC1(unsigned char control) {
  switch (control) {
    case kC1Csi:
      return StartSequence(Introducer::kCsi, control);
    case kC1Ss3:
      return StartSequence(Introducer::kSs3, control);
    case kC1Dcs:
      string_is_dcs_ = true;
      state_ = State::kString;
      return;
    case kC1Sos:
    case kC1Osc:
    case kC1Pm:
    case kC1Apc:
      state_ = State::kString;
      return;
    default:
      return;
  }
}

void KeyDecoder::StartUtf8(unsigned char lead) {
  for (const auto& row : kUtf8Leads) {
    if (lead < row.first || lead > row.last) continue;
    held_.push_back(static_cast<char>(lead));
    utf8_remaining_ = row.continuations;
    utf8_value_ = lead & (0x3F >> row.continuations);
    utf8_low_ = row.low;
    utf8_high_ = row.high;
    state_ = State::kUtf8;
    return;
  }
  // A stray continuation byte or an impossible lead: dropped alone.
}

void KeyDecoder::StepUtf8(unsigned char byte, std::vector<InputEvent>& keys) {
  if (byte < 0x80 || byte > 0xBF) {
    Abandon(byte, keys);
    return;
  }
  if (byte < utf8_low_ || byte > utf8_high_) utf8_broken_ = true;
  if (utf8_broken_) {
    // The rest of a broken character is dropped with it, never read as C1 controls.
    if (--utf8_remaining_ == 0) Reset();
    return;
  }
  held_.push_back(static_cast<char>(byte));
  utf8_value_ = (utf8_value_ << 6) | (byte & 0x3F);
  utf8_low_ = 0x80;
  utf8_high_ = 0xBF;
  if (--utf8_remaining_ > 0) return;
  if (IsC1(utf8_value_)) {
    Reset();
    return StartC1(static_cast<unsigned char>(utf8_value_));
  }
  // Characters code page 437 lacks are dropped: the programs could not show them.
  if (const auto code = UnicodeToCp437(utf8_value_)) keys.push_back(KeyEvent::Code(*code));
  Reset();
}

void KeyDecoder::Abandon(unsigned char byte, std::vector<InputEvent>& keys) {
  Reset();
  StepGround(byte, keys);
}

void KeyDecoder::Reset() {
  state_ = State::kGround;
  held_.clear();
  alt_prefix_ = false;
  string_utf8_left_ = 0;
  string_after_c2_ = false;
  string_is_dcs_ = false;
  string_text_.clear();
  utf8_broken_ = false;
}

}  // namespace console
