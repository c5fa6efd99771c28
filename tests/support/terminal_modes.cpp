/*
 * Compares two terminal settings field by field and writes each difference as text. The other two
 * functions only ask whether that text is empty, so a verdict and its message cannot disagree.
 */
#include "tests/support/terminal_modes.h"

#include <array>
#include <cstddef>
#include <sstream>

namespace test_support {

bool SameModes(const termios& a, const termios& b) { return ModeDifferences(a, b).empty(); }

std::string ModeDifferences(const termios& a, const termios& b) {
  struct Flags {
    const char* name;
    // A pointer to member lets one loop read the same flag word from both settings.
    tcflag_t termios::*field;
  };
  constexpr std::array<Flags, 4> kFlags = {
      Flags{"c_iflag", &termios::c_iflag}, Flags{"c_oflag", &termios::c_oflag},
      Flags{"c_cflag", &termios::c_cflag}, Flags{"c_lflag", &termios::c_lflag}};
  std::ostringstream out;
  for (const Flags& flags : kFlags) {
    if (a.*flags.field != b.*flags.field) {
      // std::hex stays in force on a stream, so std::dec is put back for the decimal numbers of
      // the next loop.
      out << flags.name << std::hex << " 0x" << a.*flags.field << " vs 0x" << b.*flags.field
          << std::dec << "; ";
    }
  }
  for (std::size_t i = 0; i < NCCS; ++i) {
    if (a.c_cc[i] != b.c_cc[i]) {
      // cc_t is a character type; without int{} a value of 3 would go out as a control character.
      out << "c_cc[" << i << "] " << int{a.c_cc[i]} << " vs " << int{b.c_cc[i]} << "; ";
    }
  }
  return out.str();
}

::testing::AssertionResult ModesRestored(const termios& found, const termios& now) {
  const std::string differences = ModeDifferences(found, now);
  if (differences.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "modes as found vs now: " << differences;
}

}  // namespace test_support
