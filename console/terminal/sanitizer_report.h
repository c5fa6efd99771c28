// In a build with the address or undefined-behaviour sanitizer, a report of theirs ends
// the process through the sanitizer's own exit, past every signal handler: the report is
// held back in a file of its own, and when the sanitizer ends the process the terminal is
// given back first and the report shown after it. Without a sanitizer this does nothing.
#pragma once

namespace console {

class SanitizerReportAfterRestore {
 public:
  // `restore` gives the terminal back; it must be async-signal-safe.
  explicit SanitizerReportAfterRestore(void (*restore)());
  // Under a sanitizer it hands reports back to standard error (sanitizer_report.cpp).
  ~SanitizerReportAfterRestore();  // NOLINT(performance-trivially-destructible)
  SanitizerReportAfterRestore(const SanitizerReportAfterRestore&) = delete;
  SanitizerReportAfterRestore& operator=(const SanitizerReportAfterRestore&) = delete;
};

}  // namespace console
