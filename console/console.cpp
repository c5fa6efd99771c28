/*
 * Turns the program's operations into changes to a screen model, and shows that model when the
 * program waits, looks for a key or ends by a break. Writes touch the model alone and then check
 * for a break; reads show it, wait through WaitLoop and take codes from the queue connected to the
 * backend. A break or a crashed guarded call leaves by throwing ProgramExit.
 */
#include "console/console.h"

#include <vector>

#include "console/line_editor.h"
#include "console/number_format.h"

namespace console {

Console::Console(Backend& backend, RandomSource& random)
    : backend_(backend), random_(random), screen_(backend.StartupAttribute()) {
  backend_.ConnectKeys(&keys_);
}

void Console::SetWindow(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2) {
  screen_.SetWindow(x1, y1, x2, y2);
}

void Console::ClearWindow() { screen_.ClearWindow(); }

void Console::MoveCursor(std::uint8_t column, std::uint8_t row) { screen_.MoveCursor(column, row); }

std::uint8_t Console::CursorColumn() const {
  return static_cast<std::uint8_t>(screen_.CursorColumn());
}

void Console::PutPart(std::string_view text) {
  for (char c : text) screen_.Put(static_cast<std::uint8_t>(c));
}

void Console::PutPart(const Number& number) { PutPart(FormatNumber(number.value, number.width)); }

void Console::PutPart(const Fixed& number) {
  PutPart(FormatFixed(number.value, number.decimals, number.width));
}

void Console::AfterWrite() {
  // The text is on the screen before a pending break ends the program.
  if (BreakPending()) EndWithBreak();
}

bool Console::BreakPending() { return backend_.BreakSignalled(); }

void Console::EndWithBreak() {
  keys_.Clear();
  PutPart(std::string_view("^C\r\n"));
  Show();
  throw ProgramExit{255};
}

void Console::RunGuarded(const GuardedCall& call) {
  const CallEnd end = backend_.RunGuarded(call);
  // Tested before the crash, so a call ended by a break still leaves ^C on the screen.
  if (BreakPending()) EndWithBreak();
  if (end == CallEnd::kCrashed) throw ProgramExit{255};
}

bool Console::KeyWaiting() {
  Show();
  WaitLoop(backend_, keys_, backend_.Now(), true);
  return keys_.HasCode();
}

std::uint8_t Console::ReadKeyCode() { return ReadCode(); }

std::uint8_t Console::ReadCode() {
  Show();
  WaitLoop(backend_, keys_, std::nullopt, true);
  // With no deadline the wait ends on a code or a break; once the break is ruled out, PopCode has
  // a code to take.
  if (BreakPending()) EndWithBreak();
  return keys_.PopCode();
}

std::string Console::ReadLineInput() {
  keys_.DropWaitingScanCode();
  LineEditor editor(previous_line_);
  std::string echo;
  while (true) {
    const std::uint8_t code = ReadCode();
    if (code == 0) {
      ReadCode();  // the scan code of an extended key: ignored
      continue;
    }
    echo.clear();
    const bool done = editor.Apply(code, echo);
    // This changes the model only: the next ReadCode shows it, and the last echo waits for a later
    // Show.
    PutPart(std::string_view(echo));
    if (done) break;
  }
  previous_line_ = editor.line();
  return previous_line_;
}

void Console::DelayMs(std::uint16_t ms) {
  Show();
  // Keys typed meanwhile stay in the queue for the next read.
  if (ms != 0) WaitLoop(backend_, keys_, backend_.Now() + Micros{ms} * kMicrosPerMilli, false);
}

TimeOfDay Console::ReadTimeOfDay() { return backend_.ReadTimeOfDay(); }

void Console::SeedRandomFromClock() {
  const TimeOfDay t = backend_.ReadTimeOfDay();
  // A clock at 0:01:02.03 gives the seed 6203.
  random_.Seed(static_cast<std::uint32_t>(HundredthsSinceMidnight(t)));
}

std::int32_t Console::RandomBelow(std::int32_t k) {
  // The clamp comes before the cast, which would turn -1 into 4294967295.
  return static_cast<std::int32_t>(random_.Below(k < 1 ? 1 : static_cast<std::uint32_t>(k)));
}

}  // namespace console
