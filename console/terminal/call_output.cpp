/*
 * Gathers what several runs print in one temporary file and replays it later. Keep() turns the
 * file's growth since an earlier Size() into a named byte range; WriteTo() reads each range back,
 * prints it under its name and ends with the notes. Without a file fd_ is -1 and the output counts
 * as empty.
 */
#include "console/terminal/call_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "console/visible_text.h"

#include "console/terminal/posix_only.h"  // last: it forbids what the headers above may declare

namespace console {
namespace {

// A write may take only part of the bytes, so the rest is tried again; an error other than EINTR
// drops it silently.
void WriteEvery(int out, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(out, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

std::string TemporaryTemplate() {
  const char* dir = std::getenv("TMPDIR");
  std::string path = dir != nullptr && *dir != '\0' ? dir : "/tmp";
  return path + "/sortbench-output-XXXXXX";
}

}  // namespace

CallOutput::CallOutput() {
  std::string path = TemporaryTemplate();
  fd_ = mkstemp(path.data());
  if (fd_ < 0) return;
  // Unnamed from the start: nothing is left behind, however the program ends.
  unlink(path.c_str());
  fcntl(fd_, F_SETFD, FD_CLOEXEC);
}

CallOutput::~CallOutput() {
  if (fd_ >= 0) close(fd_);
}

off_t CallOutput::Size() const {
  struct stat info {};
  if (fd_ < 0 || fstat(fd_, &info) != 0) return 0;
  return info.st_size;
}

void CallOutput::Keep(const std::string& name, off_t from) {
  // A run that printed nothing leaves no range and so gets no heading.
  const off_t size = Size() - from;
  if (size > 0) runs_.push_back({name, from, size});
}

std::string CallOutput::Text(off_t from, std::size_t most) const {
  std::string text(most, '\0');
  ssize_t n;
  do {
    // pread leaves the file offset alone, which later writes through this descriptor go by.
    n = fd_ >= 0 ? pread(fd_, text.data(), most, from) : 0;
  } while (n < 0 && errno == EINTR);
  text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return text;
}

void CallOutput::WriteTo(int out) const {
  for (const Run& run : runs_) {
    WriteEvery(out, "--- " + run.name + " printed:\n");
    // Shown, not sent: an escape sequence in it would act on the user's terminal.
    const std::string shown = VisibleText(Text(run.from, static_cast<std::size_t>(run.size)), true);
    WriteEvery(out, shown);
    if (!shown.empty() && shown.back() != '\n') WriteEvery(out, "\n");
    // An offset in the whole file, not the run's length: 1 MiB kept from 3 MiB on ends at 4 MiB
    // and gets the notice.
    const off_t end = run.from + run.size;
    if (end >= kLimit) WriteEvery(out, "--- (output cut: only the first 4 MiB are kept)\n");
  }
  for (const std::string& note : notes_) WriteEvery(out, note + "\n");
}

}  // namespace console
