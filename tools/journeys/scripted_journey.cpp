#include "tools/journeys/scripted_journey.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <variant>

#include "console/cp437.h"
#include "console/program.h"
#include "console/random_source.h"
#include "console/scripted/scripted_backend.h"
#include "console/web/browser_keys.h"
#include "movecount/experiment.h"
#include "sortbench/main_menu.h"

namespace journeys {
namespace {

using console::Micros;

// How long a journey waits on the virtual clock for a screen, or for the program's end.
constexpr std::int64_t kPatienceMs = std::int64_t{30} * 60 * 1000;

// Thrown through the program once the journey has taken its last step.
struct JourneyOver {};

console::KeyboardEvent PcKey(std::string_view name, int line) {
  const KeyName split = SplitKeyName(name);
  const auto key = console::KeyForBrowserKey(
      console::BrowserKey{split.key, split.shift, split.alt, split.ctrl, false, {}});
  if (!key)
    throw std::runtime_error("line " + std::to_string(line) + ": no PC key is " +
                             std::string(name));
  return *key;
}

std::string Cp437(std::string_view utf8, int line) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto code = console::UnicodeToCp437(console::detail::DecodeUtf8At(utf8.data(), i));
    if (!code) throw std::runtime_error("line " + std::to_string(line) + ": not code page 437");
    out += static_cast<char>(*code);
  }
  return out;
}

// The scripted backend with the journey in charge of its keys: after every picture and at
// every wait it takes the steps whose moment has come.
class JourneyBackend final : public console::Backend {
 public:
  JourneyBackend(const Journey& journey, ScriptedResult& result)
      : steps_(journey.steps), result_(result) {
    inner_.RecordHistory();
    inner_.SetIdleLimitMs(kPatienceMs);
  }

  void Present(const console::Frame& frame) override {
    if (Over()) throw JourneyOver{};
    const std::size_t before = inner_.history().size();
    inner_.Present(frame);
    const auto& history = inner_.history();
    if (history.size() > before) {
      result_.history.push_back({history.back().first, history.back().second, change_});
    } else if (!result_.history.empty() && history.back().first == inner_.Now()) {
      // Shown over the frame before at the same moment.
      result_.history.back().frame = history.back().second;
      result_.history.back().change = change_;
    }
    Take();
  }

  // Takes the steps whose moment has come, then waits once on the virtual clock: to the
  // deadline, the journey's next wake-up, or a key the script or a break brings. Keys a
  // step presses go straight into the console's queue, so a wait that pressed some ends.
  void WaitOnce(std::optional<Micros> deadline) override {
    idle_ = !deadline;
    pressed_ = false;
    Take(!deadline || *deadline > inner_.Now());
    idle_ = false;
    if (Over()) throw JourneyOver{};
    if (pressed_) return;
    std::optional<Micros> until = deadline;
    if (wake_ && (!until || *wake_ < *until)) until = wake_;
    inner_.WaitOnce(until);
    if (deadline && inner_.Now() >= *deadline) TakeAfterTimePassed();
  }

  Micros Now() override { return inner_.Now(); }
  console::TimeOfDay ReadTimeOfDay() override { return inner_.ReadTimeOfDay(); }
  bool BreakSignalled() override { return inner_.BreakSignalled(); }

  // Takes every step it can now; stops at a screen not shown yet, a wait not over, or the
  // program's end. `waiting`: the program lets time pass, a key's answer drawn.
  void Take(bool waiting = false) {
    while (step_ < steps_.size() && TakeOne(steps_[step_], waiting)) ++step_;
  }

  // A journey that ends with a wait ends as the time is up, before the program goes on.
  void TakeAfterTimePassed() {
    Take();
    if (Over()) throw JourneyOver{};
  }

  // After the program's end: the steps left, which may only look at its last screen.
  std::string Ended(int exit_code) {
    // The last picture, shown as the program ended, may be what the steps before "exit" see.
    while (step_ < steps_.size() && steps_[step_].kind != Step::Kind::kExit &&
           TakeOne(steps_[step_], true)) {
      ++step_;
    }
    if (step_ == steps_.size())
      return "the program ended with " + std::to_string(exit_code) + " after the last step";
    if (steps_[step_].kind != Step::Kind::kExit) {
      return "line " + std::to_string(steps_[step_].line) + ": the program ended with " +
             std::to_string(exit_code) + " before this step";
    }
    if (steps_[step_].exit_code != exit_code) {
      return "line " + std::to_string(steps_[step_].line) + ": exit code " +
             std::to_string(exit_code) + ", not " + std::to_string(steps_[step_].exit_code);
    }
    for (++step_; step_ < steps_.size(); ++step_) {
      const Step& step = steps_[step_];
      if (step.kind != Step::Kind::kScreen && step.kind != Step::Kind::kPicture) {
        return "line " + std::to_string(step.line) + ": only screens and pictures after the end";
      }
      if (!TakeOne(step, true)) return Missed(step, "the program has ended");
    }
    return "";
  }

  // Why the step the journey stands at was not taken.
  std::string Stalled(const std::string& why) const {
    if (step_ == steps_.size()) return "";
    return Missed(steps_[step_], why);
  }

 private:
  bool Over() const { return step_ == steps_.size(); }

  std::string Missed(const Step& step, const std::string& why) const {
    std::ostringstream out;
    out << "line " << step.line << ": ";
    if (step.kind == Step::Kind::kScreen) {
      out << "screen \"" << step.screen.name << "\" not shown (" << why << "); it differs in\n"
          << Difference(ScreenOf(inner_.shown()), step.screen, Compare::kExact) << "shown:\n"
          << Format(ScreenOf(inner_.shown()), step.screen.name);
    } else {
      out << why;
    }
    return out.str();
  }

  void Press(const console::KeyboardEvent& event) {
    pressed_ = true;
    // The patience runs from the last key, which never passes through the inner script.
    inner_.SetIdleLimitMs(inner_.NowMs() + kPatienceMs);
    if (const auto* key = std::get_if<console::KeyEvent>(&event)) {
      Deliver(*key);
    } else {
      inner_.BreakAt(inner_.NowMs());
    }
  }

  bool TakeOne(const Step& step, bool waiting) {
    switch (step.kind) {
      case Step::Kind::kKey: {
        // A user sees a screen once the program pauses on it, not while it is drawn.
        if (!waiting) return false;
        std::istringstream names(step.text);
        for (std::string name; names >> name;) Press(PcKey(name, step.line));
        return true;
      }
      case Step::Kind::kType:
        if (!waiting) return false;
        for (const char c : Cp437(step.text, step.line)) {
          Press(console::KeyEvent::Code(static_cast<std::uint8_t>(c)));
        }
        return true;
      case Step::Kind::kWait:
        if (!wake_) wake_ = inner_.Now() + step.ms * console::kMicrosPerMilli;
        if (inner_.Now() < *wake_) return false;
        wake_.reset();
        return true;
      case Step::Kind::kChange:
        change_ = step.text;
        return true;
      case Step::Kind::kPicture:
        result_.pictures.push_back({step.text, step.title, inner_.shown()});
        return true;
      case Step::Kind::kScreen:
        if (step.screen.waiting && !idle_) return false;
        if (step.screen.placeholder) {
          // The next screen the program waits on, with every key before it taken, that is
          // not the one taken before.
          if (!waiting || (last_screen_ && *last_screen_ == inner_.shown())) {
            return false;
          }
          result_.recorded.emplace_back(step.screen.line, inner_.shown());
        } else if (!Matches(ScreenOf(inner_.shown()), step.screen, Compare::kExact)) {
          return false;
        }
        last_screen_ = inner_.shown();
        return true;
      case Step::Kind::kExit:
        return false;
    }
    return false;
  }

  const std::vector<Step>& steps_;
  ScriptedResult& result_;
  console::ScriptedBackend inner_;
  std::size_t step_ = 0;
  std::optional<Micros> wake_;
  std::string change_;
  std::optional<console::Frame> last_screen_;
  bool pressed_ = false;  // this wait's steps pressed a key
  bool idle_ = false;     // the program waits for a key with no time limit
};

console::ProgramBody BodyOf(const std::string& program) {
  if (program == "movecount") return movecount::RunExperiment;
  return sortbench::RunSortbench;
}

}  // namespace

ScriptedResult RunOnScript(const Journey& journey) {
  ScriptedResult result;
  if (journey.rows != console::kRows || journey.columns != console::kColumns) {
    result.failure = "the scripted backend's screen is 80 x 25";
    return result;
  }
  JourneyBackend backend(journey, result);
  console::Pcg32Random random;
  backend.Take();
  try {
    const int code = console::RunProgram(backend, random, BodyOf(journey.program));
    result.failure = backend.Ended(code);
  } catch (const JourneyOver&) {
  } catch (const console::ScriptExhausted& stalled) {
    result.failure = backend.Stalled(stalled.what());
  } catch (const std::exception& error) {
    result.failure = error.what();
  }
  return result;
}

}  // namespace journeys
