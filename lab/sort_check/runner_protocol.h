// What the checker and a runner program (runner_main.cpp) say to each other: a request on
// the runner's standard input, a reply on descriptor 3, both fixed records of plain
// numbers. The runner holds a student's code, so the checker believes a reply only when
// it is exactly the record it asked for (its size, its marks, its run number) and judges
// the array itself.
#pragma once

#include <cstdint>

namespace sortcheck::runner {

inline constexpr std::uint32_t kRequestMark = 0x53524551;  // "SREQ"
inline constexpr std::uint32_t kReplyMark = 0x53524550;    // "SREP"
inline constexpr std::uint32_t kReplyEnd = 0x53454e44;     // "SEND"

// The runner's descriptors: requests in, what the method prints, replies out, reports.
inline constexpr int kRequestFd = 0;
inline constexpr int kReplyFd = 3;
inline constexpr int kReportFd = 4;

inline constexpr std::uint32_t kMostElements = 1u << 20;
inline constexpr std::uint32_t kMostRepeats = 1000;

struct Request {
  std::uint32_t mark = kRequestMark;
  std::uint32_t run = 0;      // numbered by the checker, sent back in the reply
  std::uint32_t method = 0;   // 0..4, the sort menu's order
  std::uint32_t counted = 0;  // 1: on counting elements, once; 0: the program's, timed
  std::uint32_t repeats = 1;
  std::uint32_t elementCount = 0;  // the n the method is called with
  std::uint32_t size = 0;          // the elements that follow: Work[0..size-1]
  std::uint32_t unused = 0;
};

// Then `size` 16-bit elements, then `repeats` doubles (microseconds a run), then the end
// mark (kReplyEnd, 4 bytes).
struct ReplyHead {
  std::uint32_t mark = kReplyMark;
  std::uint32_t run = 0;
  std::int64_t comparisons = 0;  // counted runs only
  std::int64_t moves = 0;
};

}  // namespace sortcheck::runner
