// The renderer's cost in process: diffing two frames and encoding the change, for a
// change of every cell, for a full screen cleared to a box and back, and for a change of
// one cell.
#include <benchmark/benchmark.h>

#include "console/terminal/renderer.h"

namespace {

using console::Frame;

// Every cell different from the blank screen: bright shade, dim letters and accented
// letters mixed, as a full-screen listing has them.
Frame FullScreen(std::uint8_t salt) {
  Frame frame = console::BlankFrame(console::kDefaultAttribute);
  for (int row = 1; row <= console::kRows; ++row) {
    for (int column = 1; column <= console::kColumns; ++column) {
      const int i = row * console::kColumns + column + salt;
      frame.at(column, row) = console::Cell{static_cast<std::uint8_t>(i % 7 == 0   ? 0xB1
                                                                      : i % 5 == 0 ? 0x82
                                                                                   : 'A' + i % 26),
                                            static_cast<std::uint8_t>(i % 3 == 0 ? 0x0F : 0x07)};
    }
  }
  return frame;
}

// Renders `a` and `b` in turn, each frame a change from the one before.
void RenderAlternately(benchmark::State& state, const Frame& a, const Frame& b) {
  const console::RenderOptions options = console::TerminalRenderOptions(console::kDefaultAttribute);
  const Frame* frames[2] = {&a, &b};
  console::TerminalImage shown;
  console::RenderFirstPicture(shown, options);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(console::Render(shown, *frames[++i % 2], options));
  }
}

void BM_FullScreenChange(benchmark::State& state) {
  RenderAlternately(state, FullScreen(0), FullScreen(1));
}
BENCHMARK(BM_FullScreenChange);

// A full screen cleared to a small box, and back: the erases and the rows tried both
// ways, as a listing gives way to a menu.
Frame BoxOnBlank() {
  Frame frame = console::BlankFrame(console::kDefaultAttribute);
  for (int row = 5; row <= 12; ++row) {
    for (int column = 10; column <= 28; ++column) {
      const bool edge = row == 5 || row == 12 || column == 10 || column == 28;
      frame.at(column, row) =
          console::Cell{static_cast<std::uint8_t>(edge ? 0xB1 : 'a' + column % 26),
                        static_cast<std::uint8_t>(edge ? 0x0F : 0x07)};
    }
  }
  return frame;
}

void BM_FullScreenToBox(benchmark::State& state) {
  RenderAlternately(state, FullScreen(0), BoxOnBlank());
}
BENCHMARK(BM_FullScreenToBox);

void BM_OneCellChange(benchmark::State& state) {
  Frame changed = FullScreen(0);
  changed.at(40, 24).code = '/';
  RenderAlternately(state, FullScreen(0), changed);
}
BENCHMARK(BM_OneCellChange);

}  // namespace

BENCHMARK_MAIN();
