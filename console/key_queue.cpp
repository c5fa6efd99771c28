/*
 * Turns queued keys into single-byte reads, spreading an extended key over two of them.
 */
#include "console/key_queue.h"

namespace console {

void KeyQueue::Push(KeyEvent key) {
  if (keys_.size() >= kCapacity) return;
  keys_.push_back(key);
}

std::uint8_t KeyQueue::PopCode() {
  if (scan_code_) {
    const std::uint8_t scan = *scan_code_;
    scan_code_.reset();
    return scan;
  }
  const KeyEvent key = keys_.front();
  keys_.pop_front();
  if (key.kind == KeyEvent::Kind::kExtended) {
    // Extended F1 gives 0 now; its 59 waits here for the next call.
    scan_code_ = key.code;
    return 0;
  }
  return key.code;
}

void KeyQueue::Clear() {
  keys_.clear();
  scan_code_.reset();
}

}  // namespace console
