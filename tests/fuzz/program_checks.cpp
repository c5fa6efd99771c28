/*
 * Runs a program on the scripted backend with an observer that judges the screen after each
 * console call. RunChecked builds the checker and an ObservedConsole that reports to it, and calls
 * the body, which runs the program; Checker::AfterCall does the shared cursor check and then
 * passes the call to the program's own Check. The derived checkers are small state machines: flags
 * set at one call say what a later call must find. A failed check throws InvariantBroken through
 * the running program, and RunChecked turns it into the fault text of the CheckedRun. CheckEnd
 * judges the exit code only if the run got through without a throw.
 */
#include "tests/fuzz/program_checks.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "console/cp437.h"
#include "movecount/experiment.h"
#include "sortbench/main_menu.h"
#include "sortbench/workbench.h"

namespace fuzz {
namespace {

using console::ConsoleCall;
using console::Frame;
using console::Window;
using namespace console::literals;

// Thrown by a check; it is no program's exception, so it passes every handler of the
// console and the program on its way out of the run.
class InvariantBroken : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Looked for in the top-left cell, where it marks a framed screen: a listing or the leaving
// screen.
constexpr std::uint8_t kShade = 177;

// Row `row` of `frame` as code page 437 bytes.
std::string RowCodes(const Frame& frame, int row) {
  std::string codes;
  for (int column = 1; column <= console::kColumns; ++column) {
    codes += static_cast<char>(frame.at(column, row).code);
  }
  return codes;
}

// Columns count from 1, hence the minus 1 for substr. Text that would run past the right edge is
// cut short by substr and so compares unequal.
bool TextAt(const Frame& frame, int column, int row, std::string_view cp437) {
  return RowCodes(frame, row).substr(column - 1, cp437.size()) == cp437;
}

// Only the codes count; a blank cell of any attribute passes.
bool AllBlank(const Frame& frame) {
  for (const console::Cell& cell : frame.cells) {
    if (cell.code != ' ') return false;
  }
  return true;
}

// What every checked run shares: failing, the cursor check, the way a run ends.
class Checker : public console::ConsoleObserver {
 public:
  // Both arguments are kept as references, so the backend and the hook must outlive the checker.
  Checker(console::ScriptedBackend& backend, const CallHook& hook)
      : backend_(backend), hook_(hook) {}

  void AfterCall(const console::Console& console, ConsoleCall call) final {
    const console::Screen& screen = console.screen();
    const Window& w = screen.window();
    const Frame& f = screen.frame();
    if (f.cursor_column < w.left || f.cursor_column > w.right || f.cursor_row < w.top ||
        f.cursor_row > w.bottom) {
      Fail("cursor at column " + std::to_string(f.cursor_column) + ", row " +
           std::to_string(f.cursor_row) + " is outside its window");
    }
    Check(console, call);
    // Presents are left out, so a clear followed by a present still counts as the last call in the
    // end checks. The update comes after Check, which therefore still sees the call before this
    // one.
    if (call != ConsoleCall::kPresent) last_call_ = call;
    if (hook_) hook_(console, call);
  }

  // The checks of how the run ended, common to both programs; then the program's own.
  void CheckEnd(const console::ScriptedRun& run) {
    // An exit code of -1 passes with no further check; only exit code 0 leads to the program's own
    // end check.
    if (run.exit_code == 255) {
      if (!backend_.BreakSignalled()) Fail("exit code 255 without a Ctrl-Break");
    } else if (run.exit_code == 0) {
      CheckNormalEnd();
    } else if (run.exit_code != -1) {
      Fail("exit code " + std::to_string(run.exit_code));
    }
  }

 protected:
  [[noreturn]] void Fail(const std::string& what) const {
    throw InvariantBroken(what + " (virtual time " + std::to_string(backend_.NowMs()) + " ms)");
  }
  virtual void Check(const console::Console& console, ConsoleCall call) = 0;
  virtual void CheckNormalEnd() = 0;

  console::ScriptedBackend& backend_;
  // kPresent stands for no call yet, since AfterCall never stores it.
  ConsoleCall last_call_ = ConsoleCall::kPresent;

 private:
  const CallHook& hook_;
};

// The menus' windows, as the menu tables place and size them.
constexpr Window kMainMenuWindow{10, 5, 30, 11};
// Both menus share their first two numbers, so only a comparison of the whole window tells them
// apart.
constexpr Window kFillMenuWindow{10, 5, 29, 13};

// A key read in the fill menu's window permits a change of Master. Such a change makes a listing
// due, and the next wait for a key must show its heading in row 1; a key or line read before that
// fails.
class SortbenchChecker final : public Checker {
 public:
  using Checker::Checker;

  // The workbench of the run, while it exists.
  void Attach(const sortbench::Workbench* bench) {
    bench_ = bench;
    // The contents at attachment are the baseline, so they do not count as a change.
    if (bench_ != nullptr) master_ = bench_->Master;
  }

 private:
  void Check(const console::Console& console, ConsoleCall call) override {
    const Frame& frame = console.screen().frame();
    const Window& window = console.screen().window();
    // This comes before the switch, so a change of Master is judged by the permission earlier
    // calls left, not by the one this call is about to set.
    if (bench_ != nullptr) CheckWorkbench();
    switch (call) {
      case ConsoleCall::kReadKeyCode:
        if (fill_listing_due_) Fail("Master changed, and a key was read before any listing");
        fill_may_run_ = window == kFillMenuWindow;
        key_read_in_main_menu_ = window == kMainMenuWindow;
        // Each key read clears this, so at the end the leaving screen must have been shown after
        // the last key.
        leaving_screen_shown_ = false;
        break;
      case ConsoleCall::kReadLineInput:
        if (fill_listing_due_) Fail("Master changed, and a line was read before any listing");
        fill_may_run_ = false;
        break;
      case ConsoleCall::kKeyWaiting:
        fill_may_run_ = false;
        if (fill_listing_due_) {
          if (RowCodes(frame, 1).find("Föltöltés "_cp437) == std::string::npos) {
            Fail("Master changed, and the screen that waits next is no fill listing");
          }
          fill_listing_due_ = false;
        }
        // A fill's or a sort run's listing (the help box has no frame at the top-left).
        if (bench_ != nullptr && frame.at(1, 1).code == kShade && bench_->Work != bench_->Master) {
          Fail("a listing waits for its key with Work different from Master");
        }
        break;
      case ConsoleCall::kDelayMs:
        // A listing has the shaded corner too; the word in the middle of row 12 tells the leaving
        // screen apart.
        if (window == Window{} && frame.at(1, 1).code == kShade &&
            TextAt(frame, 38, 12, "Vége"_cp437)) {
          leaving_screen_shown_ = true;
        }
        break;
      default:
        break;
    }
    final_frame_blank_ = AllBlank(frame);
  }

  void CheckWorkbench() {
    // Zero is accepted only until the first other value: 0 at the start passes, but 0 after 500
    // fails.
    if (bench_->ElementCount != 0) count_set_ = true;
    if (count_set_ && (bench_->ElementCount < 100 || bench_->ElementCount > 1000)) {
      Fail("ElementCount is " + std::to_string(bench_->ElementCount));
    }
    if (bench_->Master != master_) {
      if (!fill_may_run_) Fail("Master written outside a fill");
      // Moving the baseline makes each change count once. A fill that writes the same values again
      // is not seen as a change.
      master_ = bench_->Master;
      fill_listing_due_ = true;
    }
  }

  void CheckNormalEnd() override {
    if (!key_read_in_main_menu_)
      Fail("exit code 0, but the last key was not read in the main menu");
    if (!leaving_screen_shown_) Fail("exit code 0 without the leaving screen");
    if (last_call_ != ConsoleCall::kClearWindow || !final_frame_blank_) {
      Fail("exit code 0, but the leaving screen was not cleared last");
    }
  }

  const sortbench::Workbench* bench_ = nullptr;
  std::array<std::int16_t, sortbench::kMaxElements + 1> master_{};
  bool count_set_ = false;
  bool fill_may_run_ = false;
  bool fill_listing_due_ = false;
  bool key_read_in_main_menu_ = false;
  bool leaving_screen_shown_ = false;
  bool final_frame_blank_ = false;
};

// Sets the workbench for the checker while it lives.
class Attachment {
 public:
  Attachment(SortbenchChecker& checker, const sortbench::Workbench& bench) : checker_(checker) {
    checker_.Attach(&bench);
  }
  ~Attachment() { checker_.Attach(nullptr); }
  Attachment(const Attachment&) = delete;
  Attachment& operator=(const Attachment&) = delete;

 private:
  SortbenchChecker& checker_;
};

// These bounds serve twice: the report must print them, and the counted moves must lie within
// them.
constexpr int kFewest = 297;
constexpr int kMost = 2797;
constexpr int kRandomRuns = 150;

// A clear makes a title due, the first write after it must be that title, and the first wait for a
// key after the title has the numbers checked. Later writes and waits of the same report are
// ignored.
class MovecountChecker final : public Checker {
 public:
  using Checker::Checker;

 private:
  void Check(const console::Console& console, ConsoleCall call) override {
    const Frame& frame = console.screen().frame();
    switch (call) {
      case ConsoleCall::kClearWindow:
        title_due_ = true;
        break;
      case ConsoleCall::kWrite:
        if (title_due_) {
          CheckTitle(frame);
          title_due_ = false;
          report_due_ = true;
        }
        break;
      case ConsoleCall::kKeyWaiting:
        // The report's first look at the keyboard comes once all its rows are drawn.
        if (report_due_) CheckReport(frame);
        report_due_ = false;
        break;
      default:
        break;
    }
  }

  // Reports count from 0 here, so 2 gives "Random  1", padded to two places, and 151 gives "Random
  // 150".
  static std::string ExpectedTitle(int report) {
    if (report == 0) return "Egyenes sorrend";
    if (report == 1) return "Forditott sorrend";
    char title[32];
    std::snprintf(title, sizeof title, "Random %2d", report - 1);
    return title;
  }

  void CheckTitle(const Frame& frame) {
    if (reports_ >= 2 + kRandomRuns) Fail("a report after the last run");
    const std::string want = ExpectedTitle(reports_);
    const std::string row = RowCodes(frame, 1);
    // The rest of the row must be blank, or "Random 150" would pass where "Random 15" is due.
    if (row.substr(0, want.size()) != want ||
        row.find_first_not_of(' ', want.size()) != std::string::npos) {
      Fail("report " + std::to_string(reports_ + 1) + " is titled \"" + row + "\", not \"" + want +
           "\"");
    }
    // Counted before the numbers are checked, so CheckReport sees 1 for the first report and 3 for
    // the first random run.
    ++reports_;
  }

  // The number after `label` at the start of `row`, when the label is there.
  double NumberAfter(const Frame& frame, int row, std::string_view label) {
    const std::string text = RowCodes(frame, row);
    if (text.substr(0, label.size()) != label) {
      Fail("row " + std::to_string(row) + " reads \"" + text + "\"");
    }
    // strtod skips the blanks before the number and stops behind it; a row with no number gives 0.
    return std::strtod(text.c_str() + label.size(), nullptr);
  }

  void CheckReport(const Frame& frame) {
    const double moves = NumberAfter(frame, 5, "Mozgatasok szama:");
    const double mean = NumberAfter(frame, 6, " Atlag:");
    if (NumberAfter(frame, 7, " Elmeleti minimum:") != kFewest ||
        NumberAfter(frame, 8, R"(   - " -  maximum:)") != kMost) {
      Fail("the theoretical bounds are wrong");
    }
    // A fixed run's mean is its own count. Random runs show a running mean: 1500 and then 1600
    // moves must show 3100 / 2 = 1550 on the second.
    double want_mean = moves;
    if (reports_ == 1 && moves != kFewest)
      Fail("the run on sorted input moved " + std::to_string(moves));
    if (reports_ == 2 && moves != kMost)
      Fail("the run on reversed input moved " + std::to_string(moves));
    if (reports_ > 2) {
      if (moves < kFewest || moves > kMost) Fail("a random run moved " + std::to_string(moves));
      random_moves_ += moves;
      want_mean = random_moves_ / (reports_ - 2);
    } else {
      // The fixed runs come first and keep the sum at 0, so it covers random runs only.
      random_moves_ = 0;
    }
    // The margin lets through a mean rounded to two decimals, which is off by up to 0.005: 4501 /
    // 3 shown as 1500.33 passes.
    if (std::fabs(mean - want_mean) > 0.0051) {
      Fail("the mean shown is " + std::to_string(mean) + ", not " + std::to_string(want_mean));
    }
  }

  void CheckNormalEnd() override {
    if (reports_ != 2 + kRandomRuns)
      Fail("exit code 0 after " + std::to_string(reports_) + " reports");
    if (last_call_ != ConsoleCall::kReadKeyCode) Fail("exit code 0 without the last key");
  }

  int reports_ = 0;
  bool title_due_ = false;
  bool report_due_ = false;
  double random_moves_ = 0;
};

template <class CheckerType, class Body>
CheckedRun RunChecked(console::ScriptedBackend& backend, console::RandomSource& random,
                      const CallHook& hook, Body body) {
  CheckerType checker(backend, hook);
  CheckedRun result;
  try {
    {
      // The console points at the checker, so it is declared later and, by the inner scope,
      // destroyed before the end checks.
      console::ObservedConsole console(backend, random);
      console.SetObserver(&checker);
      result.run = console::RunScripted(
          console, [&](console::Console& observed) { body(observed, checker); });
    }
    // Inside the try, so a broken end rule becomes a fault as well.
    checker.CheckEnd(result.run);
  } catch (const InvariantBroken& broken) {
    // When a check throws during the run, result.run keeps its default value; only the fault tells
    // what happened.
    result.fault = broken.what();
  }
  return result;
}

}  // namespace

CheckedRun RunCheckedSortbench(console::ScriptedBackend& backend, console::RandomSource& random,
                               const CallHook& hook) {
  return RunChecked<SortbenchChecker>(backend, random, hook,
                                      [](console::Console& console, SortbenchChecker& checker) {
                                        // The real program on a workbench the checker can see.
                                        sortbench::Workbench bench(console);
                                        // Declared after bench and so destroyed first, even when a
                                        // check throws: the checker never holds a pointer to a
                                        // dead workbench.
                                        const Attachment attachment(checker, bench);
                                        sortbench::RunWorkbench(bench);
                                      });
}

CheckedRun RunCheckedMovecount(console::ScriptedBackend& backend, console::RandomSource& random,
                               const CallHook& hook) {
  // The checker goes unused in the body, because these checks read everything from the screen.
  return RunChecked<MovecountChecker>(
      backend, random, hook,
      [](console::Console& console, MovecountChecker&) { movecount::RunExperiment(console); });
}

}  // namespace fuzz
