// The pictures of the documentation: each one a scripted journey through a program on
// the scripted backend, stopped at the screen it shows.
#pragma once

#include <span>
#include <string_view>

#include "console/frame.h"

namespace screen_svg {

struct Picture {
  std::string_view name;   // file name without ".svg"
  std::string_view title;  // the picture's title, UTF-8
  // UTF-8 text that the screen must show; a journey that went astray lacks it.
  std::string_view must_show;
  console::Frame (*draw)();
};

std::span<const Picture> Pictures();

// Whether `frame` shows `utf8` somewhere in one of its rows.
bool Shows(const console::Frame& frame, std::string_view utf8);

}  // namespace screen_svg
