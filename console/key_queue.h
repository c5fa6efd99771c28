// The keyboard buffer: keys in arrival order, and the second code of an extended key
// whose 0 has been read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include "console/key_event.h"

namespace console {

class KeyQueue {
 public:
  // Like the PC's own buffer this one is bounded: keys beyond it are dropped, so a flood
  // of input cannot grow memory.
  static constexpr std::size_t kCapacity = 256;

  // Queues a code or an extended key (a break never comes here: backends signal it). The
  // backends deliver every key here, the console's one queue.
  void Push(KeyEvent key);
  // True when a code can be read, the waiting second code of an extended key included.
  bool HasCode() const { return scan_code_.has_value() || !keys_.empty(); }
  // The next code: a waiting scan code first; an extended key gives 0 and leaves its scan
  // code waiting. Call only when HasCode().
  std::uint8_t PopCode();
  void DropWaitingScanCode() { scan_code_.reset(); }
  void Clear();

 private:
  std::deque<KeyEvent> keys_;
  std::optional<std::uint8_t> scan_code_;
};

}  // namespace console
