// One picture of the 80 x 25 text screen: what the renderer compares and a test reads.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace console {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;

// The PC's light grey on black, the attribute a text screen starts with.
inline constexpr std::uint8_t kDefaultAttribute = 0x07;
// Bit 3 of an attribute: the foreground intensity.
inline constexpr std::uint8_t kIntensityBit = 0x08;
inline constexpr std::uint8_t kBlinkBit = 0x80;

struct Cell {
  std::uint8_t code = ' ';
  std::uint8_t attribute = kDefaultAttribute;
  bool operator==(const Cell&) const = default;
};

// Cells in row-major order; positions are 1-based screen columns and rows.
struct Frame {
  std::array<Cell, std::size_t{kColumns} * std::size_t{kRows}> cells{};
  int cursor_column = 1;
  int cursor_row = 1;

  Cell& at(int column, int row) { return cells[(row - 1) * kColumns + (column - 1)]; }
  const Cell& at(int column, int row) const { return cells[(row - 1) * kColumns + (column - 1)]; }
  bool operator==(const Frame&) const = default;
};

// A frame of blanks in `attribute`, cursor at the top-left corner.
Frame BlankFrame(std::uint8_t attribute);

}  // namespace console
