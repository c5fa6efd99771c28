// The trusted half of a runner program: it is started inside the sandbox (see
// runner_call.h), with a student's methods linked in (student_unit.cpp), and runs what it
// is asked, one request at a time. Nothing it sends is believed beyond what the checker
// can verify: the checker judges the array.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "console/sandbox/sandbox.h"
#include "lab/sort_check/runner_protocol.h"
#include "lab/sort_check/student_unit.h"

namespace {

using namespace sortcheck::runner;
using sortbench::ProgramElement;
using sorttimes::CountedElement;

// A class's runner holds the program's elements only (a method may be written in a way
// only they allow); the project's own has the counting ones too (student_counted.cpp).
bool HasCounted() { return &CountedSorts != nullptr; }

bool ReadAll(int fd, void* into, std::size_t size) {
  auto* at = static_cast<char*>(into);
  while (size > 0) {
    const ssize_t n = read(fd, at, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

void WriteAll(int fd, const void* from, std::size_t size) {
  const auto* at = static_cast<const char*>(from);
  while (size > 0) {
    const ssize_t n = write(fd, at, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) _exit(1);
    at += n;
    size -= static_cast<std::size_t>(n);
  }
}

void Serve(const Request& request, std::vector<ProgramElement>& work) {
  ReplyHead head;
  head.run = request.run;
  const int n = static_cast<int>(request.elementCount);
  std::vector<double> micros;
  if (request.counted != 0) {
    if (!HasCounted()) _exit(2);
    sorttimes::Tally tally;
    std::vector<CountedElement> counted;
    counted.reserve(work.size());
    for (const ProgramElement value : work) counted.emplace_back(value, &tally);
    CountedSorts()[request.method](counted.data(), n);
    for (std::size_t i = 0; i < work.size(); ++i) work[i] = counted[i].value();
    head.comparisons = tally.comparisons;
    head.moves = tally.moves;
    micros.push_back(0);
  } else {
    using Clock = std::chrono::steady_clock;
    const std::vector<ProgramElement> given = work;
    for (std::uint32_t r = 0; r < request.repeats; ++r) {
      work = given;
      const Clock::time_point start = Clock::now();
      ProgramSorts()[request.method](work.data(), n);
      // The sorted data must be in memory before the clock is read again.
      asm volatile("" : : "r"(work.data()) : "memory");
      micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
  }
  std::string reply(reinterpret_cast<const char*>(&head), sizeof head);
  reply.append(reinterpret_cast<const char*>(work.data()), work.size() * sizeof(ProgramElement));
  reply.append(reinterpret_cast<const char*>(micros.data()), micros.size() * sizeof(double));
  reply.append(reinterpret_cast<const char*>(&kReplyEnd), sizeof kReplyEnd);
  WriteAll(kReplyFd, reply.data(), reply.size());
}

}  // namespace

int main() {
  sandbox::InstallReporting(kReportFd);
  // Unbuffered: nothing printed before a crash is lost.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  Request request;
  std::vector<ProgramElement> work;
  while (ReadAll(kRequestFd, &request, sizeof request)) {
    if (request.mark != kRequestMark || request.method >= 5 || request.size > kMostElements ||
        request.elementCount >= request.size || request.repeats == 0 ||
        request.repeats > kMostRepeats) {
      return 2;
    }
    work.resize(request.size);
    if (!ReadAll(kRequestFd, work.data(), work.size() * sizeof(ProgramElement))) return 2;
    Serve(request, work);
  }
  return 0;
}
