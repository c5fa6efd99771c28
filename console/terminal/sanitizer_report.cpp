#include "console/terminal/sanitizer_report.h"

#include "console/terminal/sanitized.h"

#ifdef CONSOLE_SANITIZED
#include <fcntl.h>
#include <sanitizer/common_interface_defs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>
#endif
#include "console/terminal/posix_only.h"  // last: it forbids what the headers above may declare

namespace console {

#ifdef CONSOLE_SANITIZED
namespace {

// The sanitizer's callback takes no argument, and there is one sanitizer per process:
// what the callback needs is kept here, set while an object of the class lives.
int report_fd = -1;
void (*restore_terminal)() = nullptr;

void RestoreThenReport() {
  if (restore_terminal != nullptr) restore_terminal();
  if (report_fd < 0) return;
  char buffer[4096];
  off_t at = 0;
  ssize_t n;
  while ((n = pread(report_fd, buffer, sizeof buffer, at)) > 0) {
    if (write(STDERR_FILENO, buffer, static_cast<std::size_t>(n)) <= 0) break;
    at += n;
  }
}

void* AsReportFd(int fd) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(fd)); }

}  // namespace

SanitizerReportAfterRestore::SanitizerReportAfterRestore(void (*restore)()) {
  const char* dir = std::getenv("TMPDIR");
  std::string path =
      std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/sanitizer-report-XXXXXX";
  const int fd = mkstemp(path.data());
  if (fd < 0) return;  // the report then goes where it always did
  unlink(path.c_str());
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  report_fd = fd;
  restore_terminal = restore;
  __sanitizer_set_report_fd(AsReportFd(fd));
  __sanitizer_set_death_callback(&RestoreThenReport);
}

SanitizerReportAfterRestore::~SanitizerReportAfterRestore() {
  if (report_fd < 0) return;
  // Reports after the program (a leak check at exit) go straight to standard error.
  __sanitizer_set_report_fd(AsReportFd(STDERR_FILENO));
  __sanitizer_set_death_callback(nullptr);
  RestoreThenReport();  // anything reported but not fatal, shown now
  close(report_fd);
  report_fd = -1;
  restore_terminal = nullptr;
}

#else

SanitizerReportAfterRestore::SanitizerReportAfterRestore(void (*)()) {}
SanitizerReportAfterRestore::~SanitizerReportAfterRestore() = default;

#endif

}  // namespace console
