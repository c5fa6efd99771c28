// The reporting half of the sandbox, alone in its file: it goes into the runner program,
// which is linked statically and needs nothing of libseccomp.
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <new>

#include "console/sandbox/report_record.h"
#include "console/sandbox/sandbox.h"

namespace sandbox {
namespace {

// Set once, before the handlers can run; each process has its own.
int report_fd = -1;

void WriteReport(const char (&tag)[4], std::int32_t value) {
  char record[8];
  std::memcpy(record, tag, 4);
  std::memcpy(record + 4, &value, 4);
  if (report_fd >= 0) [[maybe_unused]]
    const ssize_t n = write(report_fd, record, sizeof record);
}

void OnRefusedCall(int, siginfo_t* info, void*) {
#ifdef __linux__
  WriteReport(kSyscallTag, info->si_syscall);
#else
  (void)info;
  WriteReport(kSyscallTag, -1);
#endif
  _exit(kReportedCode);
}

void OnNoMemory() {
  WriteReport(kMemoryTag, 0);
  _exit(kReportedCode);
}

}  // namespace

void InstallReporting(int reportFd) {
  report_fd = reportFd;
  struct sigaction action {};
  action.sa_sigaction = &OnRefusedCall;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  sigaction(SIGSYS, &action, nullptr);
  std::set_new_handler(&OnNoMemory);
}

}  // namespace sandbox
