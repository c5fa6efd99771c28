// The pictures of the documentation: each one a "picture" line in a journey of
// tests/journeys, taken on the scripted backend where the journey stands.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "console/frame.h"

namespace screen_svg {

struct Picture {
  std::string name;   // file name without ".svg"
  std::string title;  // the picture's title, UTF-8
  console::Frame frame;
};

struct Pictures {
  std::vector<Picture> pictures;
  // A journey that did not reach its pictures, with why.
  std::vector<std::string> failures;
};

// Every picture the journeys in `dir` take, in the order of the files and their lines.
Pictures TakePictures(const std::filesystem::path& dir);

}  // namespace screen_svg
