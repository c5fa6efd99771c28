// What the key decoder's tests and fuzzer see of it beyond its events: how many bytes it
// holds back now, which is never more than KeyDecoder::kMaxHeldBytes.
#pragma once

#include <cstddef>

#include "console/terminal/key_decoder.h"

namespace console {

struct KeyDecoderProbe {
  static std::size_t HeldBytes(const KeyDecoder& decoder) { return decoder.held_.size(); }
};

}  // namespace console
