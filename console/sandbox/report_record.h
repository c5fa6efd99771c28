// The record a contained process writes when its filter stops it or its memory runs out:
// a tag and a number, 8 bytes, read by the trusted side after the process has ended.
#pragma once

namespace sandbox {

inline constexpr char kSyscallTag[4] = {'S', 'Y', 'S', ':'};
inline constexpr char kMemoryTag[4] = {'M', 'E', 'M', ':'};

}  // namespace sandbox
