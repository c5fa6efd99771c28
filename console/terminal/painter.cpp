/*
 * Turns the difference between the screen and a frame into terminal bytes. Whatever goes to `out_`
 * is also recorded in `image_`, `pen_`, `column_` and `row_`, so a cell once right no longer
 * counts as changed and later passes skip it. Drawing a row goes through PaintFrom, which for a
 * changed cell either erases through ApplyErase or calls Reach and then Draw. Rival ways are tried
 * on copies of the painter and compared by length. PaintRest belongs last, as it sends the cursor
 * to the frame's place, which Image reports.
 */
#include "console/terminal/painter.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "console/cp437.h"
#include "console/terminal/cell_looks.h"
#include "console/terminal/pen.h"

namespace console {
namespace {

bool IsAsciiGlyph(std::uint8_t code) { return kCp437ToUnicode[code] < 0x80; }

// The fewest rows of glyphs standing alone in one column that are tried column by column.
constexpr int kShortestColumn = 3;

// Drawing in a pass of their own the glyphs of one pen is tried only where the changed
// glyphs change pen once in this many at most.
constexpr int kFewestGlyphsAPenChange = 3;

// One bit a column, with a column of none on each side.
using Columns = std::bitset<kColumns + 2>;

// Whether some column of `glyphs` (the changed glyphs of each row, by column) has a
// stretch for Painter::PaintColumns.
bool HasColumns(const std::array<Columns, kRows + 1>& glyphs) {
  // in[k]: the columns whose glyphs stand alone in each of the last k + 1 rows.
  std::array<Columns, kShortestColumn> in{};
  for (int row = 1; row <= kRows; ++row) {
    const Columns& g = glyphs[row];
    const Columns alone = g & ~(g << 1) & ~(g >> 1);
    // Going down from the highest `k` reads `in[k - 1]` while it still holds the row above's
    // value; going up, two rows would pass for three. A column alone in rows 4, 5 and 6 reaches
    // `in[2]` at row 6.
    for (int k = kShortestColumn - 1; k > 0; --k) in[k] = in[k - 1] & alone;
    in[0] = alone;
    if (in[kShortestColumn - 1].any()) return true;
  }
  return false;
}

}  // namespace

bool LookTheSame(const Cell& shown, const Cell& wanted) { return SameLook(shown, wanted); }

// Keeps pointers to `next` and `options`, so both must outlive the painter and every copy of it.
Painter::Painter(const TerminalImage& shown, const Frame& next, const RenderOptions& options)
    : options_(&options),
      encoder_(options.startup_attribute, options.ascii_stand_ins),
      next_(&next),
      image_(shown.frame),
      pen_(shown.pen),
      column_(shown.frame.cursor_column),
      row_(shown.frame.cursor_row),
      deferred_(next) {
  std::array<Columns, kRows + 1> glyphs{};
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      if (!Changed(column, row)) continue;
      ++changes_.count[row];
      changes_.last[row] = column;
      const Cell& cell = next.at(column, row);
      if (IsBlank(cell.code)) continue;
      glyphs[row].set(static_cast<std::size_t>(column));
      glyph_pens_.set(cell.attribute);
      if (column > 1 && cell.attribute != next.at(column - 1, row).attribute) ++pen_switches_;
      ++glyph_count_;
    }
  }
  has_columns_ = HasColumns(glyphs);
  // Where the last cell that is not a default blank has index 99, this ends at 100; a frame of
  // default blanks alone gives 0. ChooseErase allows an ED only from this index on.
  blank_tail_ = kColumns * kRows;
  while (blank_tail_ > 0 && IsDefaultBlank(next.cells[blank_tail_ - 1])) --blank_tail_;
}

void Painter::PaintRow(int row) {
  // The count may be out of date once PaintColumns has drawn some of the row. That does no harm
  // here: PaintFrom tests each cell again.
  if (changes_.count[row] > 0) PaintFrom(1, row, true);
}

void Painter::PaintColumns() {
  for (int column = 1; column <= kColumns; ++column) {
    for (int row = 1; row <= kRows;) {
      int end = row;
      while (end <= kRows && StandsAlone(column, end)) ++end;
      // A stretch in rows 4 and 5 gives `end` 6, and 6 - 4 is under three, so it is left for the
      // row passes.
      for (int r = row; end - row >= kShortestColumn && r < end; ++r) {
        Reach(column, r, &next_->at(column, r));
        Draw(column, r);
      }
      // Row `end` has just failed StandsAlone, or lies past the last row, so the next stretch can
      // start no earlier than the row after it.
      row = end + 1;
    }
  }
}

std::vector<int> Painter::RowsToOrder() const {
  std::vector<int> rows;
  // Tests the row's first cell, so a row that holds anything before the tail is kept even if its
  // end lies in the tail.
  for (int row = 1; row <= kRows && (row - 1) * kColumns < blank_tail_; ++row) {
    if (changes_.count[row] > 0) rows.push_back(row);
  }
  return rows;
}

std::vector<RunSpan> Painter::ChangedRuns(std::size_t most) const {
  std::vector<RunSpan> runs;
  for (int row = 1; row <= kRows && runs.size() <= most; ++row) {
    if (changes_.count[row] == 0) continue;
    bool open = false;
    for (int column = 1; column <= changes_.last[row]; ++column) {
      if (!Changed(column, row)) {
        open = false;
        continue;
      }
      const Cell& cell = next_->at(column, row);
      // The run keeps its first cell's pen. An unchanged cell closes it, so even cells of one pen
      // on either side of a gap make two runs.
      if (open && Draws(runs.back().pen, cell)) {
        runs.back().last = column;
        continue;
      }
      runs.push_back(RunSpan{row, column, column, cell.attribute});
      open = true;
    }
  }
  return runs.size() <= most ? runs : std::vector<RunSpan>{};
}

OrderEnds Painter::Ends() const {
  return OrderEnds{
      column_, row_, pen_, next_->cursor_column, next_->cursor_row, options_->startup_attribute};
}

void Painter::PaintRun(const RunSpan& run) {
  for (int column = run.first; column <= run.last; ++column) {
    // An earlier run's rewrite or REP may have drawn some of these cells already.
    if (!Changed(column, run.row)) continue;
    Reach(column, run.row, &next_->at(column, run.row));
    Draw(column, run.row);
  }
}

void Painter::Defer(int pen) {
  deferred_.Set(pen);
  // Left set by an ED in the pass before, this would stop PaintRows at its first row, and the
  // deferred glyphs above the erase would never be drawn.
  erased_below_ = false;
  CountChanges();
}

std::bitset<256> Painter::PensForPasses() const {
  // With 60 changed glyphs, 20 switches still pass (20 * 3 = 60) and 21 do not. The figures are
  // the constructor's; Defer does not alter them.
  return pen_switches_ * kFewestGlyphsAPenChange <= glyph_count_ ? glyph_pens_ : std::bitset<256>{};
}

void Painter::Reach(int column, int row, const Cell* target) {
  if (column_ == column && row_ == row) return;
  Move move = Encoder::MoveTo(column_, row_, column, row);
  Rewrite rewrite{column_, pen_};
  // A rewrite onwards needs a known column to start from. The one after a CR does not, so it is
  // open even when `column_` is 0.
  if (column_ != 0 && column_ < column)
    ConsiderRewrite(move, column_, column, row, target, rewrite);
  // Or back to the row's start (CR) and rewriting from there: `\n\r ` to the second column.
  if (column > 1 && column_ != 1) ConsiderRewrite(move, 1, column, row, target, rewrite);
  if (move.Jumps()) jumped_ = true;
  out_ += move.bytes;
  // For a rewrite, `move.bytes` holds only the step between rows and the CR; the pen change and
  // the glyphs of the gap are sent here.
  if (move.kind == Move::Kind::kRewrite) {
    SetPen(rewrite.pen);
    column_ = rewrite.from;
    for (int c = rewrite.from; c < column; ++c) Put(c, row);
  }
  column_ = column;
  row_ = row;
}

// Gives the frame's cursor, not the tracked one, so it holds only once PaintRest has run. The pen
// is the one really left set.
TerminalImage Painter::Image() const {
  TerminalImage image{image_, pen_};
  image.frame.cursor_column = next_->cursor_column;
  image.frame.cursor_row = next_->cursor_row;
  return image;
}

void Painter::PaintFrom(int first, int row, bool may_erase_line) {
  int writing_to = 0;  // cells up to here were found shorter to write than to erase
  for (int column = first; column <= kColumns; ++column) {
    if (!Changed(column, row)) continue;
    if (column > writing_to && IsDefaultBlank(next_->at(column, row))) {
      int last = column;
      const Erase erase = ChooseErase(column, row, last);
      if (erase.kind == Erase::Kind::kLine || erase.kind == Erase::Kind::kBelow) {
        ApplyErase(erase, column, row);
        erased_below_ = erase.kind == Erase::Kind::kBelow;
        return;
      }
      // Comes before the ECH choice is used: both trials run PaintFrom again with the flag off,
      // and ECH is weighed afresh there.
      if (may_erase_line) {
        DrawRestOfRowTheShorterWay(column, row);
        return;
      }
      if (erase.kind == Erase::Kind::kCharacters) {
        ApplyErase(erase, column, row);
        continue;
      }
      // Keeps the rest of this run from being weighed again at each blank, where a shorter
      // remainder could only repeat the question.
      writing_to = last;
    }
    Reach(column, row, &next_->at(column, row));
    Draw(column, row);
  }
}

void Painter::DrawRestOfRowTheShorterWay(int column, int row) {
  // Setting the earlier bytes aside makes the copy cheap and lets the two sizes compare this
  // stretch alone.
  std::string out = std::move(out_);
  out_.clear();
  Painter erased = *this;
  // The EL also wipes glyphs the frame wants further right; as `image_` then shows them blank, the
  // PaintFrom after it draws them again.
  erased.ApplyErase(Erase{Erase::Kind::kLine}, column, row);
  erased.PaintFrom(column, row, false);
  PaintFrom(column, row, false);
  // On a tie the way without the erase stays. The copy brings its cursor, pen and image along,
  // which must match the bytes kept.
  if (erased.out_.size() < out_.size()) *this = std::move(erased);
  out += out_;
  out_ = std::move(out);
}

bool Painter::StandsAlone(int column, int row) const {
  const auto glyph = [this, row](int c) {
    // The range test comes first because the neighbours of the first and last columns lie outside
    // the frame.
    return c >= 1 && c <= kColumns && Changed(c, row) && !IsBlank(next_->at(c, row).code);
  };
  return glyph(column) && !glyph(column - 1) && !glyph(column + 1);
}

bool Painter::DrawnLater(int column, int row) const {
  // A deferred cell that already looks right gets no later drawing, so a rewrite in the wrong pen
  // would spoil it and add work.
  return deferred_.Takes(column, row) && !SameLook(image_.at(column, row), next_->at(column, row));
}

void Painter::CountChanges() {
  changes_ = RowChanges{};
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      if (!Changed(column, row)) continue;
      ++changes_.count[row];
      changes_.last[row] = column;
    }
  }
}

bool Painter::IsDefaultBlank(const Cell& cell) const {
  return IsBlank(cell.code) &&
         Background(cell.attribute) == Background(options_->startup_attribute);
}

int Painter::PenCost(std::uint8_t pen, const Cell* cell) const {
  // A null `cell` means the cursor is only being placed, so no pen change follows.
  return cell == nullptr || Draws(pen, *cell) ? 0 : encoder_.PenCost(pen, cell->attribute);
}

void Painter::ConsiderRewrite(Move& move, int from, int column, int row, const Cell* target,
                              Rewrite& rewrite) const {
  const bool back = from != column_;  // a CR first
  int glyphs = 0;
  std::uint8_t needed = pen_;
  bool needs_one = false;
  for (int c = from; c < column; ++c) {
    const Cell& cell = next_->at(c, row);
    if (options_->wide_glyphs && !IsAsciiGlyph(cell.code)) return;
    glyphs += encoder_.GlyphCost(cell.code);
    // Bounds the walk: against a 4-byte move it gives up once the glyphs pass 12 bytes.
    if (glyphs > static_cast<int>(move.bytes.size()) + 8) return;
    if (IsBlank(cell.code) || DrawnLater(c, row)) continue;
    // Two cells that need different attributes rule out any single pen. Blanks are passed over
    // above, and `consider` checks them against each pen.
    if (needs_one && needed != cell.attribute) return;
    needed = cell.attribute;
    needs_one = true;
  }
  const std::string vertical = VerticalStep(row_, row) + (back ? "\r" : "");
  // On the second call `move` may already be a rewrite, whose bytes leave out its pen change and
  // glyphs; they are added so that both candidates are compared whole.
  int best = static_cast<int>(move.bytes.size()) +
             (move.kind == Move::Kind::kRewrite
                  ? encoder_.PenCost(pen_, rewrite.pen) + RewriteBytes(rewrite.from, column, row) +
                        PenCost(rewrite.pen, target)
                  : PenCost(pen_, target));
  const auto consider = [&](std::uint8_t pen) {
    for (int c = from; c < column; ++c) {
      if (!Draws(pen, next_->at(c, row)) && !DrawnLater(c, row)) return;
    }
    const int cost = static_cast<int>(vertical.size()) + encoder_.PenCost(pen_, pen) + glyphs +
                     PenCost(pen, target);
    // A tie keeps what was found first, so a plain move wins over a rewrite of equal length.
    if (cost >= best) return;
    best = cost;
    move = Move{Move::Kind::kRewrite, row - row_, vertical};
    rewrite = Rewrite{from, pen};
  };
  consider(pen_);
  if (target != nullptr) consider(target->attribute);
  if (needs_one) consider(needed);
}

int Painter::RewriteBytes(int from, int column, int row) const {
  int bytes = 0;
  for (int c = from; c < column; ++c) bytes += encoder_.GlyphCost(next_->at(c, row).code);
  return bytes;
}

Erase Painter::ChooseErase(int column, int row, int& last) const {
  int end = column;
  while (end < kColumns && IsDefaultBlank(next_->at(end + 1, row))) ++end;
  // The run may end in blanks already shown. From column 10 with blanks to 20 but the last change
  // at 15, `last` is 15 and six cells are written or erased.
  for (int c = column; c <= end; ++c) {
    if (Changed(c, row)) last = c;
  }
  const Cell& first = next_->at(column, row);
  int write = (Draws(pen_, first) ? 0 : encoder_.PenCost(pen_, options_->startup_attribute)) +
              last - column + 1;
  int erase = encoder_.PenCost(pen_, options_->startup_attribute);
  Erase choice;
  if (end < kColumns) {
    choice = Erase{Erase::Kind::kCharacters, last - column + 1};
    erase += Encoder::EraseCost(choice);
    // ECH leaves the cursor where it was; writing would have moved it past the run.
    if (changes_.last[row] > end) {
      erase += Encoder::MoveCost(column, row, last + 1, row);
    } else if (IsLastChange(row)) {
      // Then the cursor goes where the frame wants it: often back to the run's start, as
      // when typed text is taken away (BS BS BS ESC[3X rather than BS BS BS, 3 blanks
      // and BS BS BS).
      write += MoveLength(last + 1, row);
      erase += MoveLength(column, row);
    }
  } else {
    choice = Erase{Erase::Kind::kLine};
    // The left side is the cell's index from 0, the same count as `blank_tail_`: only default
    // blanks may follow, or an ED would wipe wanted cells.
    if ((row - 1) * kColumns + column - 1 >= blank_tail_) {
      choice.kind = Erase::Kind::kBelow;
      // Each changed row below would take at least a move and a cell.
      for (int r = row + 1; r <= kRows; ++r) {
        // A row with five changed cells adds six; an unchanged row adds nothing.
        write += changes_.count[r] + (changes_.count[r] > 0 ? 1 : 0);
      }
    }
    erase += Encoder::EraseCost(choice);
  }
  return erase < write ? choice : Erase{};
}

bool Painter::IsLastChange(int row) const {
  for (int r = row + 1; r <= kRows; ++r) {
    if (changes_.count[r] > 0) return false;
  }
  return true;
}

int Painter::MoveLength(int column, int row) const {
  return Encoder::MoveCost(column, row, next_->cursor_column, next_->cursor_row);
}

int Painter::CheaperStart(int column, int row, bool below) const {
  int start = column;
  while (start > 1 && IsDefaultBlank(next_->at(start - 1, row))) --start;
  if (start == column || (column_ == column && row_ == row)) return column;
  if (!below && !IsLastChange(row)) return column;
  // In DrawRestOfRowTheShorterWay the frame may still want glyphs after the erase, so the cursor
  // has to go on from here and the final move is not the one to weigh.
  for (int c = column; c <= kColumns; ++c) {
    if (!IsDefaultBlank(next_->at(c, row))) return column;
  }
  const auto length = [this, row](int c) {
    return Encoder::MoveCost(column_, row_, c, row) + MoveLength(c, row);
  };
  return length(start) < length(column) ? start : column;
}

void Painter::ApplyErase(const Erase& erase, int column, int row) {
  if (erase.kind == Erase::Kind::kLine || erase.kind == Erase::Kind::kBelow) {
    column = CheaperStart(column, row, erase.kind == Erase::Kind::kBelow);
  }
  // Reach goes first: a rewrite on the way may change the pen, which must be the startup one when
  // the erase is sent, and StartRun reads the jump Reach records.
  Reach(column, row, nullptr);
  SetPen(options_->startup_attribute);
  StartRun();
  const Cell blank{' ', options_->startup_attribute};
  Encoder::Send(out_, erase);
  const int end = erase.kind == Erase::Kind::kCharacters ? column + erase.count - 1 : kColumns;
  for (int c = column; c <= end; ++c) image_.at(c, row) = blank;
  // Rows count from 1, so `row * kColumns` is the first cell of the row below; for the last row
  // the range is empty.
  if (erase.kind == Erase::Kind::kBelow)
    std::fill(image_.cells.begin() + std::ptrdiff_t{row} * kColumns, image_.cells.end(), blank);
}

void Painter::StartRun() {
  // The first stretch counts even without a move before it; after that, only a jump starts
  // another.
  if (runs_ == 0 || jumped_) ++runs_;
  jumped_ = false;
}

void Painter::Draw(int column, int row) {
  StartRun();
  const Cell& cell = next_->at(column, row);
  if (!Draws(pen_, cell)) SetPen(PenFor(column, row));
  Put(column, row);
  if (repeats() && column_ != 0) Repeat(column, row);
}

void Painter::Repeat(int column, int row) {
  const std::uint8_t code = next_->at(column, row).code;
  int last = 0;  // the last changed cell of the stretch, counted from `column`
  for (int n = 1; column + n <= kColumns; ++n) {
    const Cell& cell = next_->at(column + n, row);
    if (cell.code != code || !Draws(pen_, cell)) break;
    // Unchanged cells between changed ones are sent again: with changes 1, 2 and 5 cells on,
    // `last` is 5 and the REP covers cells 3 and 4 too.
    if (Changed(column + n, row)) last = n;
  }
  if (last == 0 || Encoder::RepeatCost(last) >= last * encoder_.GlyphCost(code)) return;
  Encoder::Repeat(out_, last);
  for (int n = 1; n <= last; ++n) image_.at(column + n, row) = Cell{code, pen_};
  // From column 10 with `last` 5 the cursor stands at 16. A REP that fills the last column leaves
  // its place unknown.
  column_ = column + last < kColumns ? column + last + 1 : 0;
}

std::uint8_t Painter::PenFor(int column, int row) const {
  const Cell& cell = next_->at(column, row);
  if (!IsBlank(cell.code)) return cell.attribute;
  for (int c = column + 1; c <= kColumns; ++c) {
    const Cell& later = next_->at(c, row);
    if (IsBlank(later.code)) continue;
    // This pass will not draw that glyph, so taking its pen now would save no change.
    if (deferred_.Takes(c, row)) break;
    if (Draws(later.attribute, cell)) return later.attribute;
    break;
  }
  // Takes bits 4 to 6 from the cell and the rest from the pen: pen 0x1F and a cell of 0x70 give
  // 0x7F.
  const auto recoloured = static_cast<std::uint8_t>((pen_ & 0x8F) | (cell.attribute & 0x70));
  return encoder_.PenCost(pen_, recoloured) < encoder_.PenCost(pen_, cell.attribute)
             ? recoloured
             : cell.attribute;
}

void Painter::Put(int column, int row) {
  const std::uint8_t code = next_->at(column, row).code;
  encoder_.Glyph(out_, code);
  // Records the pen used, not the frame's attribute, so a deferred glyph sent early in another pen
  // still counts as changed in its own pass.
  image_.at(column, row) = Cell{code, pen_};
  const bool one_column = options_->ascii_stand_ins || !options_->wide_glyphs || IsAsciiGlyph(code);
  column_ = one_column && column_ < kColumns ? column_ + 1 : 0;
}

void Painter::SetPen(std::uint8_t attribute) {
  if (attribute == pen_) return;
  encoder_.Pen(out_, pen_, attribute);
  // Must follow every change sent, since the next one is worked out from `pen_`.
  pen_ = attribute;
}
void Painter::PaintRows() {
  // Stopping after an ED loses nothing, as it is chosen only where the frame has default blanks to
  // its end.
  for (int row = 1; row <= kRows && !erased_below_; ++row) PaintRow(row);
}

void Painter::PaintRest() {
  PaintRows();
  // The null target keeps the pen out of the cost, as nothing is drawn there.
  Reach(next_->cursor_column, next_->cursor_row, nullptr);
}

}  // namespace console
