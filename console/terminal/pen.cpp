#include "console/terminal/pen.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>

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

// One SGR sequence: ECMA-48 5.4 wants ';' between parameters and none before the first.
class SgrSequence {
 public:
  void Add(std::initializer_list<char> parameter) {
    if (text_.size() > kIntroducerLength) text_ += ';';
    text_ += parameter;
  }
  std::string Finish() && { return std::move(text_) + 'm'; }

 private:
  static constexpr std::size_t kIntroducerLength = 2;
  std::string text_ = "\x1b[";
};

}  // namespace

std::string SgrFromReset(std::uint8_t attribute, std::uint8_t startup) {
  SgrSequence sgr;
  sgr.Add({'0'});
  if (attribute != startup) {
    if (attribute & kIntensityBit) sgr.Add({'1'});
    if (attribute & kBlinkBit) sgr.Add({'5'});
    if (Foreground(attribute) != Foreground(startup)) {
      sgr.Add({'3', kPcToAnsiColour[Foreground(attribute)]});
    }
    if (Background(attribute) != Background(startup)) {
      sgr.Add({'4', kPcToAnsiColour[Background(attribute)]});
    }
  }
  return std::move(sgr).Finish();
}

std::string ShortestSgr(std::uint8_t pen, std::uint8_t attribute, std::uint8_t startup) {
  if (attribute == pen) return {};
  if (attribute == startup) return "\x1b[m";  // SGR 0 with its parameter left out
  SgrSequence sgr;
  const auto add = [&sgr](std::initializer_list<char> parameter) { sgr.Add(parameter); };
  const int flags = Flags(attribute, startup);
  const int changed = flags ^ Flags(pen, startup);
  if (changed & kIntensityBit) flags& kIntensityBit ? add({'1'}) : add({'2', '2'});
  if (changed & kBlinkBit) flags& kBlinkBit ? add({'5'}) : add({'2', '5'});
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
  std::string change = std::move(sgr).Finish();
  // SGR 0 with its parameter left out and the rest after it: ESC [ ; 1 m is ESC [ 0 ; 1 m.
  std::string from_reset = SgrFromReset(attribute, startup).erase(2, 1);
  return change.size() < from_reset.size() ? change : from_reset;
}

}  // namespace console
