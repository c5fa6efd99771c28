// Whether a terminal's modes are back as they were found, for every test that hands a
// terminal to code that changes them.
#pragma once

#include <gtest/gtest.h>
#include <termios.h>

#include <string>

namespace test_support {

// Whether two terminal mode sets agree in every flag word and control character.
bool SameModes(const termios& a, const termios& b);
// The fields in which they differ, for failure messages; empty when SameModes.
std::string ModeDifferences(const termios& a, const termios& b);

// `now` equals `found`; a failure names the fields that differ.
::testing::AssertionResult ModesRestored(const termios& found, const termios& now);

}  // namespace test_support
