/*
 * Writes an erase as its escape sequence and counts that sequence's bytes, in two switches over
 * the same kinds that have to agree.
 */
#include "console/terminal/encoder.h"

namespace console {

int Encoder::EraseCost(const Erase& erase) {
  switch (erase.kind) {
    case Erase::Kind::kCharacters:
      // `count` matters for this kind alone: 12 cells are `ESC[12X`, 5 bytes, one cell `ESC[X`, 3.
      return CsiLength(erase.count);
    case Erase::Kind::kLine:
    case Erase::Kind::kBelow:
      return 3;
    case Erase::Kind::kScreen:
      return 4;
    case Erase::Kind::kNone:
      break;
  }
  return 0;
}

void Encoder::Send(std::string& out, const Erase& erase) {
  switch (erase.kind) {
    case Erase::Kind::kCharacters:
      out += Csi(erase.count, 'X');
      return;
    case Erase::Kind::kLine:
      out += "\x1b[K";
      return;
    case Erase::Kind::kBelow:
      out += "\x1b[J";
      return;
    case Erase::Kind::kScreen:
      out += "\x1b[2J";
      return;
    case Erase::Kind::kNone:
      return;
  }
}

}  // namespace console
