// The editing rules of a line read from the keyboard, as a pure state machine: codes in,
// the line and the codes to echo out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace console {

class LineEditor {
 public:
  static constexpr std::size_t kMaxLength = 126;

  // `previous` is the last line entered: Ctrl-D and Ctrl-F copy from it.
  explicit LineEditor(std::string_view previous) : previous_(previous) {}

  // Applies one key code (extended keys are filtered out before this) and appends to
  // `echo` the codes to write. Returns true when the code was Enter and the line is done.
  bool Apply(std::uint8_t code, std::string& echo);

  const std::string& line() const { return line_; }

 private:
  void Append(char c, std::string& echo);
  void EraseLast(std::string& echo);
  void CopyFromPrevious(std::size_t count, std::string& echo);

  std::string previous_;
  std::string line_;
};

}  // namespace console
