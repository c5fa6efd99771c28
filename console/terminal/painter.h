// Draws one frame over what the terminal shows, cell by cell, choosing for each cell the
// move, the pen, the erase or the rewrite that costs least (by console/terminal/encoder.h),
// and keeps track of what the terminal then shows: its cells (a blank's foreground may
// differ from the frame's, as no one can see it), where its cursor stands and the attribute
// its pen draws in. A column of 0 means the cursor's place is not known: after a glyph some
// terminals draw two cells wide, and after the last column, where with autowrap off the
// cursor stays put. The ways of ordering the whole drawing are
// console/terminal/paint_strategies.h.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "console/frame.h"
#include "console/terminal/cell_looks.h"
#include "console/terminal/deferred_pen.h"
#include "console/terminal/encoder.h"
#include "console/terminal/renderer.h"
#include "console/terminal/run_order.h"

namespace console {

class Painter {
 public:
  Painter(const TerminalImage& shown, const Frame& next, const RenderOptions& options);

  // Draws the changed cells of `row`, or erases them where that is shorter.
  void PaintRow(int row);

  // Draws first, column by column, the glyphs that stand alone in their rows in stretches of
  // some rows: a box's sides. Down a column each is an LF and a BS from the one above, where
  // drawn with its row each costs a move along the row (`ESC[79G`) and one to the next row.
  void PaintColumns();

  // The rows with changes before the frame's blank tail (which an ED may take at the end),
  // top to bottom.
  std::vector<int> RowsToOrder() const;

  // The changed cells as runs, each on one row in one pen: blanks join the run before them
  // where its pen draws them. None where there are more than `most`.
  std::vector<RunSpan> ChangedRuns(std::size_t most) const;

  OrderEnds Ends() const;

  // Draws the changed cells of `run`.
  void PaintRun(const RunSpan& run);

  // Leaves the changed glyphs drawn in `pen` for later (-1: none left): a listing of
  // labels and bright numbers takes two ESC[7C a number that way, a pass in each pen, where
  // drawn in turn each number costs ESC[1m and ESC[m and the blanks around it.
  void Defer(int pen);

  // The attributes the frame's changed glyphs take, as it was started, where a pass in
  // each may pay: where the pen changes every few glyphs, a move over each glyph of
  // another pen costs as much as the SGR it saves.
  std::bitset<256> PensForPasses() const;

  // Whether a glyph repeated in the cells after it goes out as REP.
  bool repeats() const { return options_->repeat_glyphs && !options_->wide_glyphs; }

  // Whether the frame has glyphs for PaintColumns to draw, as it was started.
  bool has_columns() const { return has_columns_; }

  std::size_t size() const { return out_.size(); }

  // Stretches of cells drawn or erased one after another, each begun by a cursor move.
  int runs() const { return runs_; }

  TerminalImage Image() const;
  std::string Take() { return std::move(out_); }

  // The rows top to bottom, up to an erase of all below; then also the cursor to its place.
  void PaintRows();
  void PaintRest();

 private:
  // Brings the cursor to (column, row) the shortest way, counting the pen change drawing
  // `target` there would need; not at all when it is already there.
  void Reach(int column, int row, const Cell* target);

  // Which cells of each row differ to the eye from what the terminal shows, as the frame
  // is started: the rows below the one being drawn are untouched, so their counts stay true.
  struct RowChanges {
    std::array<int, kRows + 1> count{};
    std::array<int, kRows + 1> last{};  // the last changed column, 0 for none
  };

  // Draws the changed cells of `row` from `first` on. With `may_erase_line`, the first
  // changed blank also tries erasing the whole rest of the row and drawing what is left.
  void PaintFrom(int first, int row, bool may_erase_line);

  // The rest of the row from the changed blank at `column` drawn twice, as it is and after
  // an EL there (which then needs only the cells that are not blank), and the shorter kept.
  void DrawRestOfRowTheShorterWay(int column, int row);

  // A changed glyph with no changed glyph beside it.
  bool StandsAlone(int column, int row) const;

  // Whether the cell looks wrong and is not left for the deferred pass. Here, where it is
  // inlined: it is asked of every cell.
  bool Changed(int column, int row) const {
    const Cell& shown = image_.at(column, row);
    const Cell& wanted = next_->at(column, row);
    return !(shown == wanted) && !SameLook(shown, wanted) &&
           !(deferred_.any() && deferred_.Takes(column, row));
  }

  // A cell the deferred pass will draw whatever this one leaves in it.
  bool DrawnLater(int column, int row) const;

  void CountChanges();

  // A blank in the terminal's default background, which an erase leaves behind.
  bool IsDefaultBlank(const Cell& cell) const;

  // Bytes of SGR before `cell` can be drawn from `pen`.
  int PenCost(std::uint8_t pen, const Cell* cell) const;

  // Where a rewrite starts and the pen it draws in.
  struct Rewrite {
    int from;
    std::uint8_t pen;
  };

  // Rewriting the cells from `from` (the cursor's column, or the first after a CR) up to
  // `column` in some pen instead of `move`, when that and the pen change for `target` are
  // shorter. The pens worth trying: the one drawing now, the one `target` needs, and the one
  // a cell of the gap that is not blank needs (every such cell must share it). A glyph the
  // deferred pass draws anyway may go out in any pen: a menu's hotkey letter, drawn bright
  // later, costs a byte now where `ESC[C` over it costs three.
  void ConsiderRewrite(Move& move, int from, int column, int row, const Cell* target,
                       Rewrite& rewrite) const;

  // The bytes of the glyphs from `from` up to `column` on `row`.
  int RewriteBytes(int from, int column, int row) const;

  // Whether to erase the changed blank at (column, row) and the run of default blanks the
  // frame has from there, and how; `last` is set to the run's last changed cell. An erase
  // is drawn in the default attribute (SGR 0): terminals differ in what colours an erased
  // cell takes from the pen (xterm its background, some none), but every one blanks it in
  // its default colours under SGR 0, and those are exactly the startup attribute's blanks.
  Erase ChooseErase(int column, int row, int& last) const;

  // Whether nothing after `row` changes.
  bool IsLastChange(int row) const;

  // Bytes of the final move from (column, row) to the frame's cursor.
  int MoveLength(int column, int row) const;

  // An EL or ED may start at any default blank before `column` as well: the frame wants
  // those cells blank anyway. The start the cursor reaches in the fewest bytes (the first
  // column is often a CR or an `ESC[9H` away).
  // Only for the frame's last change (an ED always is), so that the move on from there is
  // the final one.
  int CheaperStart(int column, int row, bool below) const;

  void ApplyErase(const Erase& erase, int column, int row);

  void StartRun();

  // Draws the frame's cell at the cursor, changing the pen first if it does not draw it.
  void Draw(int column, int row);

  // After the glyph at `column`: the changed cells after it that show the same glyph in
  // this pen, as REP where that is shorter than the glyphs (`ESC[19b` for the rest of a
  // box's edge, 5 bytes for 57).
  void Repeat(int column, int row);

  // The pen to draw (column, row) in. A blank takes any pen of its background: the one the
  // next cell that is not blank needs, when it shares that background, so the row needs no
  // second change; else the cheaper of its own attribute and the pen with only the
  // background changed.
  std::uint8_t PenFor(int column, int row) const;

  // Sends the frame's glyph at the cursor in the current pen.
  void Put(int column, int row);

  void SetPen(std::uint8_t attribute);

  const RenderOptions* options_;
  Encoder encoder_;
  const Frame* next_;
  Frame image_;
  std::string out_;
  RowChanges changes_;
  int blank_tail_ = 0;  // the frame's cells from this index on are all default blanks
  std::uint8_t pen_;
  int column_;
  int row_;
  int runs_ = 0;
  bool jumped_ = false;
  bool erased_below_ = false;
  bool has_columns_ = false;
  std::bitset<256> glyph_pens_;
  int pen_switches_ = 0;  // changed glyphs in another attribute than the cell before
  int glyph_count_ = 0;
  DeferredPen deferred_;
};

}  // namespace console
