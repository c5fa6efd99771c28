/*
 * Redraws one status line in place with a carriage return and an erase sequence, and stays silent
 * when the stream is not a terminal.
 */
#include "lab/sort_times/progress.h"

#include <unistd.h>

#include <cmath>

namespace sorttimes {

Progress::Progress(std::FILE* stream, int total)
    : stream_(stream), terminal_(isatty(fileno(stream)) != 0), total_(total) {}

void Progress::Show(const std::string& what, int done) {
  if (!terminal_) return;
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  std::string left = "working out the time left";
  if (done > 0) {
    // Assumes the remaining steps take the average so far: 3 of 10 done in 30 s gives 30 / 3 * 7 =
    // 70, shown as 1 min 10 s.
    const auto seconds = static_cast<int>(std::lround(elapsed / done * (total_ - done)));
    left = "about " + std::to_string(seconds / 60) + " min " + std::to_string(seconds % 60) +
           " s left";
  }
  std::fprintf(stream_, "\r\x1b[K%d of %d (%d%%), %s: %s", done, total_,
               total_ > 0 ? 100 * done / total_ : 100, left.c_str(), what.c_str());
  std::fflush(stream_);
  shown_ = true;
}

void Progress::Clear() {
  if (!shown_) return;
  std::fputs("\r\x1b[K", stream_);
  std::fflush(stream_);
  shown_ = false;
}

}  // namespace sorttimes
