#include "console/pen.h"

#include <array>

#include "console/frame.h"

namespace console {
namespace {

// PC attributes number their colours blue=1, green=2, red=4; ANSI (ECMA-48 8.3.117 SGR
// 30-37 / 40-47) numbers them red=1, green=2, blue=4.
constexpr std::array<char, 8> kPcToAnsiColour = {'0', '4', '2', '6', '1', '5', '3', '7'};

// Bold and blink as the terminal has them on: never in the startup attribute, which is SGR
// 0 whatever its own intensity bit says.
int Flags(std::uint8_t attribute, std::uint8_t startup) {
  return attribute == startup ? 0 : attribute & (kIntensityBit | kBlinkBit);
}

}  // namespace

std::string SgrFromReset(std::uint8_t attribute, std::uint8_t startup) {
  std::string sgr = "\x1b[0";
  if (attribute != startup) {
    if (attribute & kIntensityBit) sgr += ";1";
    if (attribute & kBlinkBit) sgr += ";5";
    if (Foreground(attribute) != Foreground(startup)) {
      sgr += {';', '3', kPcToAnsiColour[Foreground(attribute)]};
    }
    if (Background(attribute) != Background(startup)) {
      sgr += {';', '4', kPcToAnsiColour[Background(attribute)]};
    }
  }
  return sgr + "m";
}

std::string ShortestSgr(std::uint8_t pen, std::uint8_t attribute, std::uint8_t startup) {
  if (attribute == pen) return {};
  if (attribute == startup) return "\x1b[m";  // SGR 0 with its parameter left out
  std::string change = "\x1b[";
  const auto add = [&change](std::initializer_list<char> parameter) {
    if (change.size() > 2) change += ';';
    change += parameter;
  };
  const int flags = Flags(attribute, startup);
  const int changed = flags ^ Flags(pen, startup);
  if (changed & kIntensityBit) flags & kIntensityBit ? add({'1'}) : add({'2', '2'});
  if (changed & kBlinkBit) flags & kBlinkBit ? add({'5'}) : add({'2', '5'});
  if (Foreground(attribute) != Foreground(pen)) {
    Foreground(attribute) == Foreground(startup)
        ? add({'3', '9'})
        : add({'3', kPcToAnsiColour[Foreground(attribute)]});
  }
  if (Background(attribute) != Background(pen)) {
    Background(attribute) == Background(startup)
        ? add({'4', '9'})
        : add({'4', kPcToAnsiColour[Background(attribute)]});
  }
  change += 'm';
  std::string from_reset = SgrFromReset(attribute, startup);
  return change.size() < from_reset.size() ? change : from_reset;
}

}  // namespace console
