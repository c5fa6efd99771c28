#include "console/terminal/paint_strategies.h"

#include <algorithm>
#include <bitset>
#include <utility>
#include <vector>

#include "console/cp437.h"
#include "console/terminal/encoder.h"
#include "console/terminal/painter.h"
#include "console/terminal/pen.h"
#include "console/terminal/run_order.h"

namespace console {
namespace {

// The most rows with changes whose every order is tried: 24 orders.
constexpr std::size_t kMostRowsReordered = 4;

// The most runs of changed cells whose order is searched (a menu's change has some
// thirty; a listing's hundreds, which its passes by pen serve).
constexpr std::size_t kMostRunsOrdered = 48;

// The shortest painting seen so far. `searches`: whether the strategies that search (the
// passes by pen, the order of the runs) are worth their time here.
class Shortest {
 public:
  // Row by row first: the one every other is measured against.
  Shortest(Painter start, bool searches) : best_(std::move(start)), searches_(searches) {
    best_.PaintRest();
  }
  void Consider(Painter other) {
    if (other.size() < best_.size()) best_ = std::move(other);
  }
  bool searches() const { return searches_; }
  Painter& best() { return best_; }

 private:
  Painter best_;
  bool searches_;
};

// The rest row by row, top to bottom.
Painter Rows(Painter painter) {
  painter.PaintRest();
  return painter;
}

// The glyphs that stand alone in their rows first, column by column (a box's sides), then
// the rows. Only where REP sends the box's top and bottom edges for a few bytes, so that
// its sides are most of its bytes: without REP it saved nothing on the bench's journeys.
void ColumnsFirst(const Painter& start, Shortest& shortest) {
  if (!start.repeats() || !start.has_columns()) return;
  Painter painter = start;
  painter.PaintColumns();
  shortest.Consider(Rows(std::move(painter)));
}

// Two passes, where the pen changes are few enough: every change but the glyphs in one pen,
// then those.
void PassesByPen(const Painter& start, Shortest& shortest) {
  const std::bitset<256> pens = shortest.searches() ? start.PensForPasses() : std::bitset<256>{};
  if (pens.count() < 2) return;
  for (int pen = 0; pen < 256; ++pen) {
    if (!pens.test(static_cast<std::size_t>(pen))) continue;
    Painter painter = start;
    painter.Defer(pen);
    painter.PaintRows();
    painter.Defer(-1);
    shortest.Consider(Rows(std::move(painter)));
  }
}

// The runs of changed cells in the order ShortRunOrder finds, where there are few enough.
void RunsInSearchedOrder(const Painter& start, Shortest& shortest) {
  if (!shortest.searches()) return;
  const std::vector<RunSpan> runs = start.ChangedRuns(kMostRunsOrdered);
  if (runs.size() < 2) return;
  const std::vector<int> order = ShortRunOrder(runs, start.Ends());
  // The runs in turn are the rows in turn, drawn already.
  if (std::is_sorted(order.begin(), order.end())) return;
  Painter painter = start;
  for (const int i : order) painter.PaintRun(runs[static_cast<std::size_t>(i)]);
  shortest.Consider(Rows(std::move(painter)));
}

// Where a few rows change, every order of them: a report that changes rows 1, 5 and 6 may
// be shorter as 5, 1, 6, where a move straight down takes the cursor from row 1 to row 6.
void RowsInEveryOrder(const Painter& start, Shortest& shortest) {
  std::vector<int> order = start.RowsToOrder();
  if (order.size() < 2 || order.size() > kMostRowsReordered) return;
  while (std::next_permutation(order.begin(), order.end())) {
    Painter painter = start;
    for (const int row : order) painter.PaintRow(row);
    shortest.Consider(Rows(std::move(painter)));
  }
}

using Strategy = void (*)(const Painter& start, Shortest& shortest);

// Each earns its place on the bench's journeys (bench/README.md).
constexpr Strategy kStrategies[] = {ColumnsFirst, PassesByPen, RunsInSearchedOrder,
                                    RowsInEveryOrder};

Painted Taken(Painter& painter) { return Painted{painter.Take(), painter.Image(), painter.runs()}; }

Painted PaintDirect(const TerminalImage& shown, const Frame& next, const RenderOptions& options,
                    bool searches) {
  const Painter start(shown, next, options);
  Shortest shortest(start, searches);
  for (const Strategy strategy : kStrategies) strategy(start, shortest);
  return Taken(shortest.best());
}

// What clearing the screen and drawing `next` afresh comes to: the cells that must go
// blank, and at least the bytes of `next`'s glyphs (all but its blanks in the default
// colours) and of the clear itself.
struct Afresh {
  int blanked = 0;
  std::size_t bytes = static_cast<std::size_t>(Encoder::EraseCost(Erase{Erase::Kind::kScreen}));

  // Only when many cells must go blank is a clear tried (else the direct way, which sends
  // only what changed, is as short).
  bool Tried() const { return blanked >= kColumns / 2; }
  // And only when those bytes are fewer than the direct way's.
  bool Worth(std::size_t direct) const { return Tried() && bytes < direct; }
};

Afresh CountAfresh(const Frame& shown, const Frame& next, const Encoder& encoder) {
  Afresh afresh;
  for (std::size_t i = 0; i < next.cells.size(); ++i) {
    const Cell& cell = next.cells[i];
    if (kCp437ToUnicode[cell.code] == U' ' &&
        Background(cell.attribute) == Background(encoder.startup())) {
      if (!SameLook(shown.cells[i], cell)) ++afresh.blanked;
      continue;
    }
    afresh.bytes += static_cast<std::size_t>(encoder.GlyphCost(cell.code));
  }
  return afresh;
}

// The whole screen cleared (ED 2 in the default colours, the cursor staying put) and `next`
// drawn on it.
Painted ClearAndRepaint(const TerminalImage& shown, const Frame& next, const RenderOptions& options,
                        const Encoder& encoder) {
  TerminalImage cleared{BlankFrame(options.startup_attribute), options.startup_attribute};
  cleared.frame.cursor_column = shown.frame.cursor_column;
  cleared.frame.cursor_row = shown.frame.cursor_row;
  Painted redraw = PaintDirect(cleared, next, options, true);
  std::string bytes;
  encoder.Pen(bytes, shown.pen, options.startup_attribute);
  Encoder::Send(bytes, Erase{Erase::Kind::kScreen});
  return Painted{bytes + redraw.bytes, redraw.image, redraw.runs + 1};
}

}  // namespace

Painted PaintShortest(const TerminalImage& shown, const Frame& next, const RenderOptions& options) {
  const Encoder encoder(options.startup_attribute, options.ascii_stand_ins);
  const Afresh afresh = CountAfresh(shown.frame, next, encoder);
  // The passes by pen pay where glyphs are most of the bytes: where many cells go blank
  // they are tried only in the drawing after a clear, not over the direct way's erases.
  Painted best = PaintDirect(shown, next, options, !afresh.Tried());
  if (!afresh.Worth(best.bytes.size())) return best;
  Painted clear = ClearAndRepaint(shown, next, options, encoder);
  return clear.bytes.size() < best.bytes.size() ? clear : best;
}

}  // namespace console
