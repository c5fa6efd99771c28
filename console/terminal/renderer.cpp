#include "console/terminal/renderer.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <vector>

#include "console/cp437.h"
#include "console/terminal/ascii_fallback.h"
#include "console/terminal/pen.h"
#include "console/terminal/run_order.h"

namespace console {
namespace {

bool IsAsciiGlyph(std::uint8_t code) { return kCp437ToUnicode[code] < 0x80; }
bool IsBlank(std::uint8_t code) { return kCp437ToUnicode[code] == U' '; }

// The fewest rows of glyphs standing alone in one column that are tried column by column.
constexpr int kShortestColumn = 3;

// The most rows with changes whose every order is tried: 24 orders.
constexpr std::size_t kMostRowsReordered = 4;

// The most runs of changed cells whose order is searched (a menu's change has some
// thirty; a listing's hundreds, which its passes by pen serve).
constexpr std::size_t kMostRunsOrdered = 48;

// Drawing in a pass of their own the glyphs of one pen is tried only where the changed
// glyphs change pen once in this many at most.
constexpr int kFewestGlyphsAPenChange = 3;

// The widest gap of blanks between two glyphs of a deferred pen that its pass draws: a
// wider one it passes with a move (`ESC[4C`) for no more bytes.
constexpr int kWidestDeferredGap = 3;

// One bit a column, with a column of none on each side.
using Columns = std::bitset<kColumns + 2>;

// LookTheSame, where the painter can inline it.
bool SameLook(const Cell& shown, const Cell& wanted) {
  if (IsBlank(shown.code) != IsBlank(wanted.code)) return false;
  if (IsBlank(shown.code)) return Background(shown.attribute) == Background(wanted.attribute);
  return shown == wanted;
}

// Whether a cell drawn in `pen` looks as `cell` should: a blank shows only its background.
bool Draws(std::uint8_t pen, const Cell& cell) {
  return pen == cell.attribute ||
         (IsBlank(cell.code) && Background(pen) == Background(cell.attribute));
}

// An erase the renderer sends: ECH (ECMA-48 8.3.38) n cells from the cursor, EL (8.3.41)
// to the end of the line, ED (8.3.39) to the end of the screen. None moves the cursor.
struct Erase {
  enum class Kind { kNone, kCharacters, kLine, kBelow };
  Kind kind = Kind::kNone;
  int count = 0;  // cells, for ECH
};

// Which cells of each row differ to the eye from what the terminal shows, as the frame is
// started: the rows below the one being drawn are untouched, so their counts stay true.
struct RowChanges {
  std::array<int, kRows + 1> count{};
  std::array<int, kRows + 1> last{};  // the last changed column, 0 for none
};

// Writes cells and keeps track of what the terminal shows: its cells (a blank's foreground
// may differ from the frame's, as no one can see it), where its cursor stands and the
// attribute its pen draws in. A column of 0 means the cursor's place is not known: after a
// glyph some terminals draw two cells wide, and after the last column, where with autowrap
// off the cursor stays put.
class Painter {
 public:
  Painter(const TerminalImage& shown, const Frame& next, const RenderOptions& options)
      : options_(&options),
        next_(&next),
        image_(shown.frame),
        pen_(shown.pen),
        column_(shown.frame.cursor_column),
        row_(shown.frame.cursor_row) {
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
    blank_tail_ = kColumns * kRows;
    while (blank_tail_ > 0 && IsDefaultBlank(next.cells[blank_tail_ - 1])) --blank_tail_;
  }

  // Draws the changed cells of `row`, or erases them where that is shorter.
  void PaintRow(int row) {
    if (changes_.count[row] > 0) PaintFrom(1, row, true);
  }

  // Draws first, column by column, the glyphs that stand alone in their rows in stretches of
  // some rows: a box's sides. Down a column each is an LF and a BS from the one above, where
  // drawn with its row each costs a move along the row (`ESC[79G`) and one to the next row.
  void PaintColumns() {
    for (int column = 1; column <= kColumns; ++column) {
      for (int row = 1; row <= kRows;) {
        int end = row;
        while (end <= kRows && StandsAlone(column, end)) ++end;
        for (int r = row; end - row >= kShortestColumn && r < end; ++r) {
          Reach(column, r, &next_->at(column, r));
          Draw(column, r);
        }
        row = end + 1;
      }
    }
  }

  // The rows with changes before the frame's blank tail (which an ED may take at the end),
  // top to bottom.
  std::vector<int> RowsToOrder() const {
    std::vector<int> rows;
    for (int row = 1; row <= kRows && (row - 1) * kColumns < blank_tail_; ++row) {
      if (changes_.count[row] > 0) rows.push_back(row);
    }
    return rows;
  }

  // The changed cells as runs, each on one row in one pen: blanks join the run before them
  // where its pen draws them. None where there are more than `most`.
  std::vector<RunSpan> ChangedRuns(std::size_t most) const {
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

  OrderEnds Ends() const {
    return OrderEnds{
        column_, row_, pen_, next_->cursor_column, next_->cursor_row, options_->startup_attribute};
  }

  // Draws the changed cells of `run`.
  void PaintRun(const RunSpan& run) {
    for (int column = run.first; column <= run.last; ++column) {
      if (!Changed(column, run.row)) continue;
      Reach(column, run.row, &next_->at(column, run.row));
      Draw(column, run.row);
    }
  }

  // Leaves the changed glyphs drawn in `pen` for later (-1: none left): a listing of
  // labels and bright numbers takes two ESC[7C a number that way, a pass in each pen, where
  // drawn in turn each number costs ESC[1m and ESC[m and the blanks around it.
  void Defer(int pen) {
    deferred_ = pen;
    erased_below_ = false;
    CountChanges();
  }

  // The attributes the frame's changed glyphs take, as it was started, where a pass in
  // each may pay: where the pen changes every few glyphs, a move over each glyph of
  // another pen costs as much as the SGR it saves.
  std::bitset<256> PensForPasses() const {
    return pen_switches_ * kFewestGlyphsAPenChange <= glyph_count_ ? glyph_pens_
                                                                   : std::bitset<256>{};
  }

  // Whether the frame has glyphs for PaintColumns to draw, as it was started.
  bool has_columns() const { return has_columns_; }

  std::size_t size() const { return out_.size(); }

  // Brings the cursor to (column, row) the shortest way, counting the pen change drawing
  // `target` there would need; not at all when it is already there.
  void Reach(int column, int row, const Cell* target) {
    if (column_ == column && row_ == row) return;
    Move move = ShortestMove(column_, row_, column, row);
    Rewrite rewrite{column_, pen_};
    if (column_ != 0 && column_ < column)
      ConsiderRewrite(move, column_, column, row, target, rewrite);
    // Or back to the row's start (CR) and rewriting from there: `\n\r ` to the second column.
    if (column > 1 && column_ != 1) ConsiderRewrite(move, 1, column, row, target, rewrite);
    if (move.Jumps()) jumped_ = true;
    out_ += move.bytes;
    if (move.kind == Move::Kind::kRewrite) {
      SetPen(rewrite.pen);
      column_ = rewrite.from;
      for (int c = rewrite.from; c < column; ++c) Put(c, row);
    }
    column_ = column;
    row_ = row;
  }

  bool erased_below() const { return erased_below_; }
  // Stretches of cells drawn or erased one after another, each begun by a cursor move.
  int runs() const { return runs_; }

  TerminalImage Image() const {
    TerminalImage image{image_, pen_};
    image.frame.cursor_column = next_->cursor_column;
    image.frame.cursor_row = next_->cursor_row;
    return image;
  }
  std::string Take() { return std::move(out_); }

 private:
  // Draws the changed cells of `row` from `first` on. With `may_erase_line`, the first
  // changed blank also tries erasing the whole rest of the row and drawing what is left.
  void PaintFrom(int first, int row, bool may_erase_line) {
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
        if (may_erase_line) {
          DrawRestOfRowTheShorterWay(column, row);
          return;
        }
        if (erase.kind == Erase::Kind::kCharacters) {
          ApplyErase(erase, column, row);
          continue;
        }
        writing_to = last;
      }
      Reach(column, row, &next_->at(column, row));
      Draw(column, row);
    }
  }

  // The rest of the row from the changed blank at `column` drawn twice, as it is and after
  // an EL there (which then needs only the cells that are not blank), and the shorter kept.
  void DrawRestOfRowTheShorterWay(int column, int row) {
    std::string out = std::move(out_);
    out_.clear();
    Painter erased = *this;
    erased.ApplyErase(Erase{Erase::Kind::kLine}, column, row);
    erased.PaintFrom(column, row, false);
    PaintFrom(column, row, false);
    if (erased.out_.size() < out_.size()) *this = std::move(erased);
    out += out_;
    out_ = std::move(out);
  }

  // Whether some column of `glyphs` (the changed glyphs of each row, by column) has a
  // stretch for PaintColumns.
  static bool HasColumns(const std::array<Columns, kRows + 1>& glyphs) {
    // in[k]: the columns whose glyphs stand alone in each of the last k + 1 rows.
    std::array<Columns, kShortestColumn> in{};
    for (int row = 1; row <= kRows; ++row) {
      const Columns& g = glyphs[row];
      const Columns alone = g & ~(g << 1) & ~(g >> 1);
      for (int k = kShortestColumn - 1; k > 0; --k) in[k] = in[k - 1] & alone;
      in[0] = alone;
      if (in[kShortestColumn - 1].any()) return true;
    }
    return false;
  }

  // A changed glyph with no changed glyph beside it.
  bool StandsAlone(int column, int row) const {
    const auto glyph = [this, row](int c) {
      return c >= 1 && c <= kColumns && Changed(c, row) && !IsBlank(next_->at(c, row).code);
    };
    return glyph(column) && !glyph(column - 1) && !glyph(column + 1);
  }

  bool Changed(int column, int row) const {
    const Cell& shown = image_.at(column, row);
    const Cell& wanted = next_->at(column, row);
    return !(shown == wanted) && !Deferred(column, row) && !SameLook(shown, wanted);
  }

  bool Deferred(int column, int row) const {
    if (deferred_ < 0) return false;
    const Cell& cell = next_->at(column, row);
    if (!IsBlank(cell.code)) return cell.attribute == deferred_;
    return Draws(static_cast<std::uint8_t>(deferred_), cell) && BetweenDeferred(column, row);
  }

  // Whether the blank at `column` lies in a gap of a few blanks between glyphs of the
  // deferred pen: the pass that draws them writes it on its way for a byte, where a pass
  // of its own would have to come to it (a space between two bright words).
  bool BetweenDeferred(int column, int row) const {
    const auto deferred_glyph = [this, row](int c) {
      const Cell& cell = next_->at(c, row);
      return !IsBlank(cell.code) && cell.attribute == deferred_;
    };
    const auto blank = [this, row](int c) { return IsBlank(next_->at(c, row).code); };
    int left = column - 1, right = column + 1;
    while (left >= 1 && right - left <= kWidestDeferredGap && blank(left)) --left;
    while (right <= kColumns && right - left <= kWidestDeferredGap && blank(right)) ++right;
    return right - left - 1 <= kWidestDeferredGap && left >= 1 && right <= kColumns &&
           deferred_glyph(left) && deferred_glyph(right);
  }

  // A cell the deferred pass will draw whatever this one leaves in it.
  bool DrawnLater(int column, int row) const {
    return Deferred(column, row) && !SameLook(image_.at(column, row), next_->at(column, row));
  }

  void CountChanges() {
    changes_ = RowChanges{};
    for (int row = 1; row <= kRows; ++row) {
      for (int column = 1; column <= kColumns; ++column) {
        if (!Changed(column, row)) continue;
        ++changes_.count[row];
        changes_.last[row] = column;
      }
    }
  }

  // A blank in the terminal's default background, which an erase leaves behind.
  bool IsDefaultBlank(const Cell& cell) const {
    return IsBlank(cell.code) &&
           Background(cell.attribute) == Background(options_->startup_attribute);
  }

  int SgrLength(std::uint8_t from, std::uint8_t to) const {
    return static_cast<int>(ShortestSgr(from, to, options_->startup_attribute).size());
  }

  // Bytes of SGR before `cell` can be drawn from `pen`.
  int PenCost(std::uint8_t pen, const Cell* cell) const {
    return cell == nullptr || Draws(pen, *cell) ? 0 : SgrLength(pen, cell->attribute);
  }

  int GlyphLength(std::uint8_t code) const {
    if (options_->ascii_stand_ins) return 1;
    const char32_t cp = kCp437ToUnicode[code];
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : 3;
  }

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
                       Rewrite& rewrite) const {
    const bool back = from != column_;  // a CR first
    int glyphs = 0;
    std::uint8_t needed = pen_;
    bool needs_one = false;
    for (int c = from; c < column; ++c) {
      const Cell& cell = next_->at(c, row);
      if (options_->wide_glyphs && !IsAsciiGlyph(cell.code)) return;
      glyphs += GlyphLength(cell.code);
      if (glyphs > static_cast<int>(move.bytes.size()) + 8) return;
      if (IsBlank(cell.code) || DrawnLater(c, row)) continue;
      if (needs_one && needed != cell.attribute) return;
      needed = cell.attribute;
      needs_one = true;
    }
    const std::string vertical = VerticalStep(row_, row) + (back ? "\r" : "");
    int best = static_cast<int>(move.bytes.size()) +
               (move.kind == Move::Kind::kRewrite
                    ? SgrLength(pen_, rewrite.pen) + RewriteBytes(rewrite.from, column, row) +
                          PenCost(rewrite.pen, target)
                    : PenCost(pen_, target));
    const auto consider = [&](std::uint8_t pen) {
      for (int c = from; c < column; ++c) {
        if (!Draws(pen, next_->at(c, row)) && !DrawnLater(c, row)) return;
      }
      const int cost =
          static_cast<int>(vertical.size()) + SgrLength(pen_, pen) + glyphs + PenCost(pen, target);
      if (cost >= best) return;
      best = cost;
      move = Move{Move::Kind::kRewrite, row - row_, vertical};
      rewrite = Rewrite{from, pen};
    };
    consider(pen_);
    if (target != nullptr) consider(target->attribute);
    if (needs_one) consider(needed);
  }

  // The bytes of the glyphs from `from` up to `column` on `row`.
  int RewriteBytes(int from, int column, int row) const {
    int bytes = 0;
    for (int c = from; c < column; ++c) bytes += GlyphLength(next_->at(c, row).code);
    return bytes;
  }

  // Whether to erase the changed blank at (column, row) and the run of default blanks the
  // frame has from there, and how; `last` is set to the run's last changed cell. An erase
  // is drawn in the default attribute (SGR 0): terminals differ in what colours an erased
  // cell takes from the pen (xterm its background, some none), but every one blanks it in
  // its default colours under SGR 0, and those are exactly the startup attribute's blanks.
  Erase ChooseErase(int column, int row, int& last) const {
    int end = column;
    while (end < kColumns && IsDefaultBlank(next_->at(end + 1, row))) ++end;
    for (int c = column; c <= end; ++c) {
      if (Changed(c, row)) last = c;
    }
    const Cell& first = next_->at(column, row);
    int write =
        (Draws(pen_, first) ? 0 : SgrLength(pen_, options_->startup_attribute)) + last - column + 1;
    int erase = SgrLength(pen_, options_->startup_attribute);
    Erase choice;
    if (end < kColumns) {
      choice = Erase{Erase::Kind::kCharacters, last - column + 1};
      erase += CsiLength(choice.count);
      // ECH leaves the cursor where it was; writing would have moved it past the run.
      if (changes_.last[row] > end) {
        erase += CsiLength(last + 1 - column);
      } else if (IsLastChange(row)) {
        // Then the cursor goes where the frame wants it: often back to the run's start, as
        // when typed text is taken away (BS BS BS ESC[3X rather than BS BS BS, 3 blanks
        // and BS BS BS).
        write += MoveLength(last + 1, row);
        erase += MoveLength(column, row);
      }
    } else {
      choice = Erase{Erase::Kind::kLine};
      erase += 3;
      if ((row - 1) * kColumns + column - 1 >= blank_tail_) {
        choice.kind = Erase::Kind::kBelow;
        // Each changed row below would take at least a move and a cell.
        for (int r = row + 1; r <= kRows; ++r) {
          write += changes_.count[r] + (changes_.count[r] > 0 ? 1 : 0);
        }
      }
    }
    return erase < write ? choice : Erase{};
  }

  // Whether nothing after `row` changes.
  bool IsLastChange(int row) const {
    for (int r = row + 1; r <= kRows; ++r) {
      if (changes_.count[r] > 0) return false;
    }
    return true;
  }

  // Bytes of the final move from (column, row) to the frame's cursor.
  int MoveLength(int column, int row) const {
    if (column == next_->cursor_column && row == next_->cursor_row) return 0;
    return ShortestMoveLength(column, row, next_->cursor_column, next_->cursor_row);
  }

  // An EL or ED may start at any default blank before `column` as well: the frame wants
  // those cells blank anyway. The start the cursor reaches in the fewest bytes (the first
  // column is often a CR or an `ESC[9H` away).
  // Only for the frame's last change (an ED always is), so that the move on from there is
  // the final one.
  int CheaperStart(int column, int row, bool below) const {
    int start = column;
    while (start > 1 && IsDefaultBlank(next_->at(start - 1, row))) --start;
    if (start == column || (column_ == column && row_ == row)) return column;
    if (!below && !IsLastChange(row)) return column;
    for (int c = column; c <= kColumns; ++c) {
      if (!IsDefaultBlank(next_->at(c, row))) return column;
    }
    const auto length = [this, row](int c) {
      const int to = c == column_ && row == row_
                         ? 0
                         : static_cast<int>(ShortestMove(column_, row_, c, row).bytes.size());
      return to + MoveLength(c, row);
    };
    return length(start) < length(column) ? start : column;
  }

  void ApplyErase(const Erase& erase, int column, int row) {
    if (erase.kind == Erase::Kind::kLine || erase.kind == Erase::Kind::kBelow) {
      column = CheaperStart(column, row, erase.kind == Erase::Kind::kBelow);
    }
    Reach(column, row, nullptr);
    SetPen(options_->startup_attribute);
    StartRun();
    const Cell blank{' ', options_->startup_attribute};
    int end = kColumns;
    switch (erase.kind) {
      case Erase::Kind::kCharacters:
        out_ += Csi(erase.count, 'X');
        end = column + erase.count - 1;
        break;
      case Erase::Kind::kLine:
        out_ += "\x1b[K";
        break;
      case Erase::Kind::kBelow:
        out_ += "\x1b[J";
        std::fill(image_.cells.begin() + std::ptrdiff_t{row} * kColumns, image_.cells.end(), blank);
        break;
      case Erase::Kind::kNone:
        return;
    }
    for (int c = column; c <= end; ++c) image_.at(c, row) = blank;
  }

  void StartRun() {
    if (runs_ == 0 || jumped_) ++runs_;
    jumped_ = false;
  }

  // Draws the frame's cell at the cursor, changing the pen first if it does not draw it.
  void Draw(int column, int row) {
    StartRun();
    const Cell& cell = next_->at(column, row);
    if (!Draws(pen_, cell)) SetPen(PenFor(column, row));
    Put(column, row);
    if (options_->repeat_glyphs && !options_->wide_glyphs && column_ != 0) Repeat(column, row);
  }

  // After the glyph at `column`: the changed cells after it that show the same glyph in
  // this pen, as REP where that is shorter than the glyphs (`ESC[19b` for the rest of a
  // box's edge, 5 bytes for 57).
  void Repeat(int column, int row) {
    const std::uint8_t code = next_->at(column, row).code;
    int last = 0;  // the last changed cell of the stretch, counted from `column`
    for (int n = 1; column + n <= kColumns; ++n) {
      const Cell& cell = next_->at(column + n, row);
      if (cell.code != code || !Draws(pen_, cell)) break;
      if (Changed(column + n, row)) last = n;
    }
    if (last == 0 || CsiLength(last) >= last * GlyphLength(code)) return;
    out_ += Csi(last, 'b');
    for (int n = 1; n <= last; ++n) image_.at(column + n, row) = Cell{code, pen_};
    column_ = column + last < kColumns ? column + last + 1 : 0;
  }

  // The pen to draw (column, row) in. A blank takes any pen of its background: the one the
  // next cell that is not blank needs, when it shares that background, so the row needs no
  // second change; else the cheaper of its own attribute and the pen with only the
  // background changed.
  std::uint8_t PenFor(int column, int row) const {
    const Cell& cell = next_->at(column, row);
    if (!IsBlank(cell.code)) return cell.attribute;
    for (int c = column + 1; c <= kColumns; ++c) {
      const Cell& later = next_->at(c, row);
      if (IsBlank(later.code)) continue;
      if (Deferred(c, row)) break;
      if (Draws(later.attribute, cell)) return later.attribute;
      break;
    }
    const auto recoloured = static_cast<std::uint8_t>((pen_ & 0x8F) | (cell.attribute & 0x70));
    return SgrLength(pen_, recoloured) < SgrLength(pen_, cell.attribute) ? recoloured
                                                                         : cell.attribute;
  }

  // Sends the frame's glyph at the cursor in the current pen.
  void Put(int column, int row) {
    const std::uint8_t code = next_->at(column, row).code;
    if (options_->ascii_stand_ins) {
      out_ += AsciiStandIn(code);
    } else {
      AppendCp437AsUtf8(out_, code);
    }
    image_.at(column, row) = Cell{code, pen_};
    const bool one_column =
        options_->ascii_stand_ins || !options_->wide_glyphs || IsAsciiGlyph(code);
    column_ = one_column && column_ < kColumns ? column_ + 1 : 0;
  }

  void SetPen(std::uint8_t attribute) {
    if (attribute == pen_) return;
    out_ += ShortestSgr(pen_, attribute, options_->startup_attribute);
    pen_ = attribute;
  }

  const RenderOptions* options_;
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
  int deferred_ = -1;  // the attribute whose glyphs wait for a pass of their own
};

}  // namespace

bool LookTheSame(const Cell& shown, const Cell& wanted) { return SameLook(shown, wanted); }

std::string SelectGraphicRendition(std::uint8_t attribute, const RenderOptions& options) {
  return SgrFromReset(attribute, options.startup_attribute);
}

std::string RenderFirstPicture(TerminalImage& shown, const RenderOptions& options) {
  shown.frame = BlankFrame(options.startup_attribute);
  shown.pen = options.startup_attribute;
  // SGR 0 first: ED (ECMA-48 8.3.39) blanks in the current background colour.
  return SelectGraphicRendition(options.startup_attribute, options) + "\x1b[2J\x1b[H";
}

namespace {

// Draws `next` over what `shown` has, row by row (with `columns_first`, after the glyphs that
// stand alone in their rows, column by column), and ends with the cursor in its place.
Painter Paint(Painter painter, const Frame& next, bool columns_first) {
  if (columns_first) painter.PaintColumns();
  for (int row = 1; row <= kRows && !painter.erased_below(); ++row) painter.PaintRow(row);
  painter.Reach(next.cursor_column, next.cursor_row, nullptr);
  return painter;
}

// The same with the rows of `order` drawn first, in that order.
Painter Paint(Painter painter, const Frame& next, const std::vector<int>& order) {
  for (const int row : order) painter.PaintRow(row);
  return Paint(std::move(painter), next, false);
}

// The same with the runs of changed cells drawn first, in `order`.
Painter Paint(Painter painter, const Frame& next, const std::vector<RunSpan>& runs,
              const std::vector<int>& order) {
  for (const int i : order) painter.PaintRun(runs[static_cast<std::size_t>(i)]);
  return Paint(std::move(painter), next, false);
}

// The same in two passes: every change but the glyphs in `pen` (with `columns_first`, the
// sides of its boxes first), then those.
Painter PaintInPasses(Painter painter, const Frame& next, std::uint8_t pen, bool columns_first) {
  painter.Defer(pen);
  if (columns_first) painter.PaintColumns();
  for (int row = 1; row <= kRows && !painter.erased_below(); ++row) painter.PaintRow(row);
  painter.Defer(-1);
  return Paint(std::move(painter), next, false);
}

// The shortest of drawing `next` row by row, drawing the sides of its boxes first, where it
// has any, in two passes by pen, where its pen changes are few enough, and, where it
// changes a few rows only, drawing those in every other order: a report that changes rows
// 1, 5 and 6 may be shorter as 5, 1, 6, where a move straight down takes the cursor from
// row 1 to row 6.
Painter Paint(const TerminalImage& shown, const Frame& next, const RenderOptions& options,
              bool passes) {
  const Painter start(shown, next, options);
  Painter best = Paint(start, next, false);
  const auto consider = [&best](Painter other) {
    if (other.size() < best.size()) best = std::move(other);
  };
  if (start.has_columns()) consider(Paint(start, next, true));
  const std::bitset<256> pens = passes ? start.PensForPasses() : std::bitset<256>{};
  if (pens.count() > 1) {
    for (int pen = 0; pen < 256; ++pen) {
      if (!pens.test(static_cast<std::size_t>(pen))) continue;
      const auto deferred = static_cast<std::uint8_t>(pen);
      consider(PaintInPasses(start, next, deferred, false));
      if (start.has_columns()) consider(PaintInPasses(start, next, deferred, true));
    }
  }
  const std::vector<RunSpan> runs =
      passes ? start.ChangedRuns(kMostRunsOrdered) : std::vector<RunSpan>{};
  if (runs.size() > 1) {
    // The runs in turn are the rows in turn, drawn already.
    const std::vector<int> runs_order = ShortRunOrder(runs, start.Ends());
    if (!std::is_sorted(runs_order.begin(), runs_order.end()))
      consider(Paint(start, next, runs, runs_order));
  }
  std::vector<int> order = start.RowsToOrder();
  if (order.size() < 2 || order.size() > kMostRowsReordered) return best;
  while (std::next_permutation(order.begin(), order.end())) consider(Paint(start, next, order));
  return best;
}

// What clearing the screen and drawing `next` afresh comes to: the cells that must go
// blank, and at least the bytes of `next`'s glyphs (all but its blanks in the default
// colours) and of the clear itself.
struct Afresh {
  int blanked = 0;
  std::size_t bytes = 4;

  // Only when many cells must go blank is a clear tried (else the direct way, which sends
  // only what changed, is as short).
  bool Tried() const { return blanked >= kColumns / 2; }
  // And only when those bytes are fewer than the direct way's.
  bool Worth(std::size_t direct) const { return Tried() && bytes < direct; }
};

Afresh CountAfresh(const Frame& shown, const Frame& next, const RenderOptions& options) {
  Afresh afresh;
  for (std::size_t i = 0; i < next.cells.size(); ++i) {
    const Cell& cell = next.cells[i];
    const char32_t cp = kCp437ToUnicode[cell.code];
    if (cp == U' ' && Background(cell.attribute) == Background(options.startup_attribute)) {
      if (!SameLook(shown.cells[i], cell)) ++afresh.blanked;
      continue;
    }
    afresh.bytes += options.ascii_stand_ins || cp < 0x80 ? 1 : cp < 0x800 ? 2 : 3;
  }
  return afresh;
}

}  // namespace

std::string Render(TerminalImage& shown, const Frame& next, const RenderOptions& options) {
  const Afresh afresh = CountAfresh(shown.frame, next, options);
  // The passes by pen pay where glyphs are most of the bytes: where many cells go blank
  // they are tried only in the drawing after a clear, not over the direct way's erases.
  Painter painter = Paint(shown, next, options, !afresh.Tried());
  std::string bytes = painter.Take();
  TerminalImage image = painter.Image();
  int runs = painter.runs();
  if (afresh.Worth(bytes.size())) {
    // Much of the screen goes blank: clearing it (ED 2 in the default colours, the cursor
    // staying put) and drawing what is left may be shorter.
    TerminalImage cleared{BlankFrame(options.startup_attribute), options.startup_attribute};
    cleared.frame.cursor_column = shown.frame.cursor_column;
    cleared.frame.cursor_row = shown.frame.cursor_row;
    Painter redraw = Paint(cleared, next, options, true);
    std::string clear =
        ShortestSgr(shown.pen, options.startup_attribute, options.startup_attribute) + "\x1b[2J" +
        redraw.Take();
    if (clear.size() < bytes.size()) {
      bytes = std::move(clear);
      image = redraw.Image();
      runs = redraw.runs() + 1;
    }
  }
  shown = image;
  if (options.synchronized_output && runs > 1 && bytes.size() >= kSynchronizedOutputAtLeast) {
    // A frame this large may reach the terminal in more than one read, and the terminal
    // could show the first part before the rest arrives: it is held until the end mark.
    return kBeginSynchronizedUpdate + bytes + kEndSynchronizedUpdate;
  }
  return bytes;
}

}  // namespace console
