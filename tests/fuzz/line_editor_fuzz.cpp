// Line input under arbitrary key streams, against a model of the expected line.
//  - The editing rules alone: each code applied to LineEditor and to the model; the line
//    must match after every code, and the echo, played on an endless line of cells,
//    must show exactly the line with blanks after it.
//  - The console's ReadLineInput on the scripted backend, extended keys mixed in: every
//    line it returns must be the model's, the previous line carrying over.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/key_queue.h"
#include "console/line_editor.h"
#include "console/random_source.h"
#include "console/scripted/scripted_backend.h"

namespace {

using console::KeyEvent;

void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "line editor: %s\n", what);
  std::abort();
}

// The rules, written out on their own.
class LineModel {
 public:
  explicit LineModel(std::string previous) : previous_(std::move(previous)) {}

  // True when `code` ends the line.
  bool Apply(std::uint8_t code) {
    if (code == 13) return true;
    if (code == 8 || code == 19) {
      if (!line_.empty()) line_.pop_back();
    } else if (code == 27 || code == 1) {
      line_.clear();
    } else if (code == 4 || code == 6) {
      // Ctrl-D takes the next character of the previous line, Ctrl-F all that remain.
      std::size_t take = code == 4 ? 1 : previous_.size();
      while (take-- > 0 && line_.size() < previous_.size() && line_.size() < kMax) {
        line_ += previous_[line_.size()];
      }
    } else if (code >= 32 && line_.size() < kMax) {
      line_ += static_cast<char>(code);
    }
    return false;
  }
  const std::string& line() const { return line_; }

 private:
  static constexpr std::size_t kMax = 126;
  std::string previous_;
  std::string line_;
};

// An endless row of cells with a cursor: what the echo leaves on screen.
struct EchoRow {
  std::string cells;
  std::size_t cursor = 0;

  void Play(const std::string& echo) {
    for (const char c : echo) {
      if (c == '\b') {
        if (cursor > 0) --cursor;
      } else {
        Require(static_cast<unsigned char>(c) >= 32, "the echo holds a control code");
        if (cells.size() <= cursor) cells.resize(cursor + 1, ' ');
        cells[cursor++] = c;
      }
    }
  }
  bool Shows(const std::string& line) const {
    if (cursor != line.size() || cells.substr(0, cursor) != line) return false;
    return std::all_of(cells.begin() + static_cast<long>(cursor), cells.end(),
                       [](char c) { return c == ' '; });
  }
};

std::string PreviousLine(FuzzedDataProvider& in) {
  std::string previous = in.ConsumeRandomLengthString(140);
  // A previous line is one the console accepted: at most 126 codes, none below 32.
  if (previous.size() > 126) previous.resize(126);
  for (char& c : previous) {
    if (static_cast<unsigned char>(c) < 32) c = static_cast<char>(c + 32);
  }
  return previous;
}

void EditingRules(FuzzedDataProvider& in) {
  const std::string previous = PreviousLine(in);
  console::LineEditor editor(previous);
  LineModel model(previous);
  EchoRow row;
  while (in.remaining_bytes() > 0) {
    const auto code = in.ConsumeIntegral<std::uint8_t>();
    std::string echo;
    const bool done = editor.Apply(code, echo);
    Require(done == model.Apply(code), "the line ends on another code");
    if (done) {
      Require(echo == "\r\n", "Enter echoes something else than a line end");
      break;
    }
    row.Play(echo);
    Require(editor.line() == model.line(), "the line differs from the model");
    Require(row.Shows(editor.line()), "the echo does not show the line");
  }
}

void ThroughTheConsole(FuzzedDataProvider& in) {
  console::ScriptedBackend backend;
  std::vector<std::string> want;
  std::string previous;
  LineModel model(previous);
  std::int64_t at = 0;
  // The keyboard buffer is bounded: of the keys that arrive at one moment (the program
  // has read all earlier ones by then), those beyond its capacity are dropped.
  std::size_t arrived_at_once = 0;
  // A waiting scan code is dropped when a line starts, so a leading extended key half
  // read before the first line is part of the stream too.
  while (in.remaining_bytes() > 0) {
    const int step = in.ConsumeIntegralInRange<int>(0, 3);
    at += step;
    arrived_at_once = step == 0 ? arrived_at_once + 1 : 1;
    const bool kept = arrived_at_once <= console::KeyQueue::kCapacity;
    const auto kind = in.ConsumeIntegralInRange<int>(0, 9);
    if (kind == 0) {
      backend.KeyAt(at, KeyEvent::Extended(in.ConsumeIntegral<std::uint8_t>()));
      continue;
    }
    auto code = in.ConsumeIntegral<std::uint8_t>();
    if (code == 0) code = 13;  // a lone 0 is the start of an extended key, not a code
    backend.KeyAt(at, KeyEvent::Code(code));
    if (kept && model.Apply(code)) {
      want.push_back(model.line());
      model = LineModel(model.line());
    }
  }
  std::vector<std::string> got;
  console::Pcg32Random random;
  const console::ScriptedRun run = console::RunScripted(backend, random, [&](console::Console& c) {
    while (true) got.push_back(c.ReadLineInput());
  });
  Require(!run.ended(), "the run ended by itself");
  Require(got == want, "ReadLineInput returned other lines than the model");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  if (in.ConsumeBool()) {
    EditingRules(in);
  } else {
    ThroughTheConsole(in);
  }
  return 0;
}
