// The text console both programs run on: the screen, keyboard, clock and random-number
// operations, over a Backend (the real terminal or a test script).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/backend.h"
#include "console/key_queue.h"
#include "console/random_source.h"
#include "console/screen.h"

namespace console {

// Thrown to end the program; it travels up to the program's runner, which returns `code`
// as the exit status. Library code never calls exit().
struct ProgramExit {
  int code = 0;
};

// A number for WriteText: decimal, right-aligned in `width` columns, never cut.
struct Number {
  std::int64_t value = 0;
  int width = 0;
};

// A fixed-point number for WriteText: exactly `decimals` decimals, right-aligned in `width`.
struct Fixed {
  double value = 0;
  int decimals = 0;
  int width = 0;
};

// The operations are virtual so that tests can look at the console between two of them
// (a console of theirs that reports each); the programs use this one as it is.
class Console {
 public:
  // Connects the console's key queue to `backend` for as long as the console lives.
  Console(Backend& backend, RandomSource& random);
  virtual ~Console() { backend_.ConnectKeys(nullptr); }
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  virtual void SetWindow(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2);
  virtual void ClearWindow();
  virtual void MoveCursor(std::uint8_t column, std::uint8_t row);
  virtual std::uint8_t CursorColumn() const;

  // Writes each part in turn: a code page 437 string, a single code (char or uint8_t), a
  // Number or a Fixed. A pending Ctrl-Break ends the program after the text.
  template <class... Parts>
  void WriteText(const Parts&... parts) {
    (PutPart(parts), ...);
    AfterWrite();
  }
  // WriteText of the parts, then codes 13 and 10.
  template <class... Parts>
  void WriteLine(const Parts&... parts) {
    (PutPart(parts), ...);
    PutPart(std::string_view("\r\n"));
    AfterWrite();
  }

  virtual void BrightText() { screen_.BrightText(); }
  virtual void DimText() { screen_.DimText(); }
  virtual void NormalText() { screen_.NormalText(); }

  virtual bool KeyWaiting();
  virtual std::uint8_t ReadKeyCode();
  // One edited line of up to 126 characters, echoed at the cursor; returned without the
  // line end that Enter adds on screen.
  virtual std::string ReadLineInput();

  virtual void DelayMs(std::uint16_t ms);
  virtual TimeOfDay ReadTimeOfDay();
  virtual void SeedRandomFromClock();
  // Uniform in 0..k-1, k >= 1.
  virtual std::int32_t RandomBelow(std::int32_t k);

  // Runs `call` through the backend (see Backend::RunGuarded). A break while it runs ends
  // the program as at a write; a crash ends it with exit code 255, the backend having
  // noted how.
  void RunGuarded(const GuardedCall& call);

  // Shows the current screen model; the runner calls it once more at the end.
  virtual void Present() { Show(); }
  const Screen& screen() const { return screen_; }

 protected:
  // After the text of a WriteText or WriteLine is on the screen: a pending Ctrl-Break
  // ends the program.
  virtual void AfterWrite();

 private:
  void PutPart(std::string_view text);
  void PutPart(char code) { screen_.Put(static_cast<std::uint8_t>(code)); }
  void PutPart(std::uint8_t code) { screen_.Put(code); }
  void PutPart(const Number& number);
  void PutPart(const Fixed& number);

  void Show() { backend_.Present(screen_.frame()); }
  std::uint8_t ReadCode();
  bool BreakPending();
  [[noreturn]] void EndWithBreak();

  Backend& backend_;
  RandomSource& random_;
  Screen screen_;
  KeyQueue keys_;
  std::string previous_line_;
};

}  // namespace console
