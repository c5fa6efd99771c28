// What a terminal smaller than the 80 x 25 screen shows instead of a clipped picture.
#pragma once

#include <string>
#include <vector>

#include "console/terminal/ascii_fallback.h"

namespace console {

// The notice's lines, Hungarian first, naming the size needed and the size now, cut to
// `columns` glyphs so that no line runs into the right margin. UTF-8, or plain ASCII
// ("x" for the multiplication sign, "o" for o-umlaut) for Charset::kAscii.
std::vector<std::string> SizeNoticeLines(int rows, int columns, Charset charset);

// Bytes that clear a terminal of `rows` x `columns` and show the notice centred on it,
// each line placed by an absolute cursor position; lines below the last row are left out.
std::string RenderSizeNotice(int rows, int columns, Charset charset);

}  // namespace console
