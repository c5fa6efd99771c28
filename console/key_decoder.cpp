#include "console/key_decoder.h"

#include "console/cp437.h"

namespace console {
namespace {

using key_table::Introducer;

constexpr unsigned char kEscByte = 0x1B;

bool IsParameterOrIntermediate(unsigned char b) { return b >= 0x20 && b <= 0x3F; }
bool IsFinal(unsigned char b) { return b >= 0x40 && b <= 0x7E; }

// A byte that is a whole key by itself (anything below 0x80 except Esc).
std::optional<KeyEvent> SingleByteKey(unsigned char b) {
  if (b == 0) return std::nullopt;             // Ctrl-Space: a PC has no one-code 0 key
  if (b == 3) return KeyEvent::Break();        // Ctrl-C in raw mode is our Ctrl-Break
  if (b == 0x7F) return KeyEvent::Code(keys::kBackspace);  // most terminals' Backspace
  return KeyEvent::Code(b);                    // Enter 13, Tab 9, Ctrl-letters, ASCII
}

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

void KeyDecoder::Feed(std::string_view bytes, Micros now, std::vector<KeyEvent>& keys) {
  // Whatever was held and has run out of time is settled before the new bytes count.
  Settle(now, keys);
  for (const char c : bytes) Step(static_cast<unsigned char>(c), keys);
  if (!bytes.empty()) last_byte_at_ = now;
}

std::optional<Micros> KeyDecoder::Deadline() const {
  if (state_ == State::kGround) return std::nullopt;
  return last_byte_at_ + kEscTimeout;
}

void KeyDecoder::Settle(Micros now, std::vector<KeyEvent>& keys) {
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
      // `ESC O` with nothing after it is what Alt-Shift-O sends; any other unfinished
      // sequence is dropped.
      if (introducer_ == Introducer::kSs3 && held_.size() == body_start_) {
        if (alt_prefix_) keys.push_back(KeyEvent::Code(keys::kEsc));
        keys.push_back(KeyEvent::Extended(*key_table::AltKeyScanCode('O')));
      }
      break;
    default:
      break;  // half a sequence or a character: dropped whole
  }
  Reset();
}

void KeyDecoder::Step(unsigned char byte, std::vector<KeyEvent>& keys) {
  switch (state_) {
    case State::kGround: return StepGround(byte, keys);
    case State::kEsc: return StepAfterEsc(byte, keys);
    case State::kEscEsc: return StepAfterDoubleEsc(byte, keys);
    case State::kSequence: return StepSequence(byte, keys);
    case State::kLinuxFunction: return StepLinuxFunction(byte, keys);
    case State::kSkipSequence: return StepSkipSequence(byte, keys);
    case State::kUtf8: return StepUtf8(byte, keys);
  }
}

void KeyDecoder::StepGround(unsigned char byte, std::vector<KeyEvent>& keys) {
  if (byte == kEscByte) {
    held_.push_back(static_cast<char>(byte));
    state_ = State::kEsc;
  } else if (byte >= 0x80) {
    StartUtf8(byte);
  } else if (const auto key = SingleByteKey(byte)) {
    keys.push_back(*key);
  }
}

// After a lone Esc: `[` or `O` starts a sequence; a letter or digit is Alt with that key
// (either case of a letter gives the same key, as on a PC); anything else means the Esc
// was a key of its own, and the byte is decoded as if the Esc had not been there (so
// Esc followed quickly by ',' or Enter gives Esc, then ',' or Enter).
void KeyDecoder::StepAfterEsc(unsigned char byte, std::vector<KeyEvent>& keys) {
  if (byte == kEscByte) {
    held_.push_back(static_cast<char>(byte));
    state_ = State::kEscEsc;
  } else if (byte == '[') {
    StartSequence(Introducer::kCsi, byte);
  } else if (byte == 'O') {
    StartSequence(Introducer::kSs3, byte);
  } else if (const auto scan = key_table::AltKeyScanCode(static_cast<char>(byte))) {
    keys.push_back(KeyEvent::Extended(*scan));
    Reset();
  } else {
    keys.push_back(KeyEvent::Code(keys::kEsc));
    Abandon(byte, keys);
  }
}

// Two Escs: rxvt's Alt before a sequence if `[` or `O` follows; otherwise the first was
// a plain Esc and the second starts afresh.
void KeyDecoder::StepAfterDoubleEsc(unsigned char byte, std::vector<KeyEvent>& keys) {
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

void KeyDecoder::StepSequence(unsigned char byte, std::vector<KeyEvent>& keys) {
  const std::string_view body = std::string_view(held_).substr(body_start_);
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
}

void KeyDecoder::StepLinuxFunction(unsigned char byte, std::vector<KeyEvent>& keys) {
  if (IsFinal(byte)) {
    body_start_ = held_.size();
    FinishSequence(Introducer::kLinuxFunction, byte, keys);
  } else {
    Abandon(byte, keys);
  }
}

void KeyDecoder::StepSkipSequence(unsigned char byte, std::vector<KeyEvent>& keys) {
  if (IsFinal(byte)) {
    Reset();
  } else if (!IsParameterOrIntermediate(byte)) {
    Abandon(byte, keys);
  }
}

void KeyDecoder::FinishSequence(Introducer introducer, unsigned char final_byte,
                                std::vector<KeyEvent>& keys) {
  const key_table::Sequence sequence{
      .introducer = introducer,
      .body = std::string_view(held_).substr(body_start_),
      .final_byte = static_cast<char>(final_byte),
      .extra_modifiers = alt_prefix_ ? key_table::kAlt : 0,
  };
  // The one place a sequence becomes a key; one no key sends is dropped whole.
  if (const auto scan = key_table::ScanCodeFor(sequence)) {
    keys.push_back(KeyEvent::Extended(*scan));
  }
  Reset();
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

void KeyDecoder::StepUtf8(unsigned char byte, std::vector<KeyEvent>& keys) {
  if (byte < utf8_low_ || byte > utf8_high_) {
    Abandon(byte, keys);
    return;
  }
  held_.push_back(static_cast<char>(byte));
  utf8_value_ = (utf8_value_ << 6) | (byte & 0x3F);
  utf8_low_ = 0x80;
  utf8_high_ = 0xBF;
  if (--utf8_remaining_ > 0) return;
  // Characters code page 437 lacks are dropped: the programs could not show them.
  if (const auto code = UnicodeToCp437(utf8_value_)) keys.push_back(KeyEvent::Code(*code));
  Reset();
}

void KeyDecoder::Abandon(unsigned char byte, std::vector<KeyEvent>& keys) {
  Reset();
  StepGround(byte, keys);
}

void KeyDecoder::Reset() {
  state_ = State::kGround;
  held_.clear();
  alt_prefix_ = false;
}

}  // namespace console
