// A console that tells an observer of each of its public operations, for checks that look
// at the console (and whatever they know of the program) between two operations: the
// fuzz targets' and the soak's invariants, a stand-in for a slow sort. The programs run on
// it unchanged, as on the plain Console.
#pragma once

#include <cstdint>
#include <string>

#include "console/console.h"

namespace console {

// The public operations, as an observer is told of them.
enum class ConsoleCall : std::uint8_t {
  kSetWindow,
  kClearWindow,
  kMoveCursor,
  kCursorColumn,
  kWrite,  // WriteText or WriteLine
  kBrightText,
  kDimText,
  kNormalText,
  kKeyWaiting,
  kReadKeyCode,
  kReadLineInput,
  kDelayMs,
  kReadTimeOfDay,
  kSeedRandomFromClock,
  kRandomBelow,
  kPresent,
};

// Told after each public operation of an ObservedConsole. An operation that ends the
// program by a Ctrl-Break is not reported.
class ConsoleObserver {
 public:
  virtual ~ConsoleObserver() = default;
  virtual void AfterCall(const Console& console, ConsoleCall call) = 0;
};

class ObservedConsole final : public Console {
 public:
  using Console::Console;

  // From now on `observer` (nullptr: none, the default) is told of every operation.
  void SetObserver(ConsoleObserver* observer) { observer_ = observer; }

  void SetWindow(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2) override {
    Console::SetWindow(x1, y1, x2, y2);
    Notify(ConsoleCall::kSetWindow);
  }
  void ClearWindow() override {
    Console::ClearWindow();
    Notify(ConsoleCall::kClearWindow);
  }
  void MoveCursor(std::uint8_t column, std::uint8_t row) override {
    Console::MoveCursor(column, row);
    Notify(ConsoleCall::kMoveCursor);
  }
  std::uint8_t CursorColumn() const override {
    return Noted(ConsoleCall::kCursorColumn, Console::CursorColumn());
  }
  void BrightText() override {
    Console::BrightText();
    Notify(ConsoleCall::kBrightText);
  }
  void DimText() override {
    Console::DimText();
    Notify(ConsoleCall::kDimText);
  }
  void NormalText() override {
    Console::NormalText();
    Notify(ConsoleCall::kNormalText);
  }
  bool KeyWaiting() override { return Noted(ConsoleCall::kKeyWaiting, Console::KeyWaiting()); }
  std::uint8_t ReadKeyCode() override {
    return Noted(ConsoleCall::kReadKeyCode, Console::ReadKeyCode());
  }
  std::string ReadLineInput() override {
    return Noted(ConsoleCall::kReadLineInput, Console::ReadLineInput());
  }
  void DelayMs(std::uint16_t ms) override {
    Console::DelayMs(ms);
    Notify(ConsoleCall::kDelayMs);
  }
  TimeOfDay ReadTimeOfDay() override {
    return Noted(ConsoleCall::kReadTimeOfDay, Console::ReadTimeOfDay());
  }
  void SeedRandomFromClock() override {
    Console::SeedRandomFromClock();
    Notify(ConsoleCall::kSeedRandomFromClock);
  }
  std::int32_t RandomBelow(std::int32_t k) override {
    return Noted(ConsoleCall::kRandomBelow, Console::RandomBelow(k));
  }
  void Present() override {
    Console::Present();
    Notify(ConsoleCall::kPresent);
  }

 protected:
  // Told before a pending break ends the program: the text is on the screen by then.
  void AfterWrite() override {
    Notify(ConsoleCall::kWrite);
    Console::AfterWrite();
  }

 private:
  void Notify(ConsoleCall call) const {
    if (observer_ != nullptr) observer_->AfterCall(*this, call);
  }
  // `result`, once the observer has been told of `call`.
  template <class Result>
  Result Noted(ConsoleCall call, Result result) const {
    Notify(call);
    return result;
  }

  ConsoleObserver* observer_ = nullptr;
};

}  // namespace console
