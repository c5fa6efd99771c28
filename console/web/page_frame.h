// A program's first frame, written into its web page when the page is built: the page
// then shows the screen as soon as the browser parses it, before the program's script and
// WebAssembly have arrived, and the program, when it starts, draws the very same frame.
#pragma once

#include <optional>
#include <string>

#include "console/frame.h"
#include "console/program.h"

namespace console {

// The frame `body` shows when it first waits for a key, if that frame is the same on every
// run: the program is run twice on the scripted backend, at two times of day with two
// seeds, and nothing may have waited for time to pass before. nullopt for a program whose
// first screen shows the time or a chance draw, or that ends or waits on a clock first.
std::optional<Frame> FirstKeyWaitFrame(const ProgramBody& body);

// The screen's rows as the page's script builds them (web/page.js): 25 divs of spans, one
// span for each run of one attribute (class "a" and the attribute in two hex digits), a
// run of the shade glyph a <b> of its own, then the cursor's div, with nothing between them.
std::string PageRowsHtml(const Frame& frame);

// The style rule of each attribute the frame shows, as page.js makes them, in the order
// the attributes first appear.
std::string PageAttributeRules(const Frame& frame);

}  // namespace console
