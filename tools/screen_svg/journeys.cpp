#include "tools/screen_svg/journeys.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>

#include "console/key_event.h"
#include "console/program.h"
#include "console/scripted/scripted_backend.h"
#include "console/scripted/scripted_random.h"
#include "movecount/experiment.h"
#include "sortbench/main_menu.h"

namespace screen_svg {
namespace {

using console::Frame;
using console::KeyEvent;
namespace keys = console::keys;

// A key of a journey and the virtual millisecond it is pressed at.
struct Step {
  std::int64_t ms;
  KeyEvent key;
};

KeyEvent Key(char c) { return KeyEvent::Code(static_cast<std::uint8_t>(c)); }
KeyEvent Ext(std::uint8_t scan) { return KeyEvent::Extended(scan); }

// Runs `body` with the keys of `steps` until it ends or waits for a key the journey lacks,
// and returns what was on screen at virtual millisecond `at_ms` (the last picture when
// `at_ms` is negative). Random numbers come from the scripted source's fixed generator
// seeded from the backend's fixed clock, so every run draws the same.
Frame Journey(const console::ProgramBody& body, std::initializer_list<Step> steps,
              std::int64_t at_ms = -1) {
  console::ScriptedBackend backend;
  console::ScriptedRandom random;
  backend.RecordHistory();
  for (const Step& step : steps) backend.KeyAt(step.ms, step.key);
  console::RunScripted(backend, random, body);
  return at_ms < 0 ? backend.shown() : backend.FrameAt(at_ms);
}

Frame Sortbench(std::initializer_list<Step> steps, std::int64_t at_ms = -1) {
  return Journey(sortbench::RunSortbench, steps, at_ms);
}

Frame MainMenu() { return Sortbench({}); }

Frame FillMenu() { return Sortbench({{100, Key('f')}}); }

// The size prompt with an answer typed but not yet entered.
Frame SizePrompt() {
  return Sortbench({{100, Key('p')}, {200, Key('5')}, {300, Key('0')}, {400, Key('0')}});
}

// "Véletlennel": 100 random values listed, the bar turning at the bottom.
Frame FillListing() { return Sortbench({{100, Key('f')}, {200, Key('l')}}, 1000); }

// An ascending fill, back to the main menu, then "Buborék" in the sort menu.
Frame SortRun() {
  return Sortbench({{100, Key('f')},
                    {200, Key('n')},
                    {1000, Key(' ')},
                    {2000, Key('v')},
                    {4000, Key('r')},
                    {4100, Key('b')}},
                   5000);
}

// F1 on the main menu's first item.
Frame HelpBox() { return Sortbench({{100, Ext(keys::kF1)}}, 1000); }

Frame FirstReport() { return Journey(movecount::RunExperiment, {}); }

// A key typed while the random series starts: the first random report lists its input
// and waits for Enter, the key echoed on the input line.
Frame RandomReportListing() {
  return Journey(movecount::RunExperiment,
                 {{1000, Key(' ')}, {2000, Key(' ')}, {2000, Key('x')}});
}

constexpr std::array kPictures = {
    Picture{"sortbench-main-menu", "sortbench: the main menu", "Fômenü", MainMenu},
    Picture{"sortbench-size-prompt", "sortbench: the size prompt, 500 typed",
            "Tömbméret (100..1000):500", SizePrompt},
    Picture{"sortbench-fill-menu", "sortbench: the fill menu", "Föltöltések", FillMenu},
    Picture{"sortbench-fill-listing", "sortbench: a random fill of 100 entries",
            "Föltöltés véletlenekkel", FillListing},
    Picture{"sortbench-sort-run", "sortbench: a timed run of Buborék with its elapsed time",
            "Eltelt idô:", SortRun},
    Picture{"sortbench-help-box", "sortbench: the help box of Paramétermegadás", "1",
            HelpBox},
    Picture{"movecount-first-report", "movecount: the report of the first fixed run",
            "Egyenes sorrend", FirstReport},
    Picture{"movecount-random-listing",
            "movecount: the first random report, paused on its input", "Random  1",
            RandomReportListing},
};

}  // namespace

std::span<const Picture> Pictures() { return kPictures; }

bool Shows(const Frame& frame, std::string_view utf8) {
  for (int row = 1; row <= console::kRows; ++row) {
    if (console::FrameTextRow(frame, row).find(utf8) != std::string::npos) return true;
  }
  return false;
}

}  // namespace screen_svg
