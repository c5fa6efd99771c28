// Turns bytes (a fuzz input, or a pseudo-random stream) into keys a PC keyboard gives,
// each at a virtual time, for driving a whole program on the scripted backend.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "console/key_event.h"
#include "console/scripted/scripted_backend.h"

namespace fuzz {

struct TimedKey {
  std::int64_t at_ms = 0;
  console::KeyboardEvent key;
};

// Reads bytes front to back; past the end every read gives 0.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint8_t Next() { return at_ < bytes_.size() ? bytes_[at_++] : 0; }
  bool empty() const { return at_ >= bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

struct ScriptLimits {
  std::size_t max_keys = 400;
  std::int64_t max_ms = 10 * 60 * 1000;  // the last key comes no later than this
  bool breaks = true;                    // whether Ctrl-Break may be pressed
};

// True for the scan codes a PC keyboard gives (extended keys, the second code).
bool IsPcScanCode(std::uint8_t scan);

// Decodes one step of the script: a delay, then a key (or a short burst of keys, like a
// whole typed number and Enter). Keys come mostly from those the programs react to, but
// any code and any extended key can appear; a Ctrl-Break only from a rare byte pair.
void DecodeStep(ByteReader& in, std::int64_t& now_ms, std::vector<TimedKey>& out, bool breaks);

// The whole script of `bytes`, within `limits`.
std::vector<TimedKey> DecodeScript(std::span<const std::uint8_t> bytes, const ScriptLimits& limits);

// Schedules `keys` on `backend`.
void Schedule(console::ScriptedBackend& backend, const std::vector<TimedKey>& keys);

}  // namespace fuzz
