#include "bench/bound/erase_plans.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <utility>
#include <vector>

#include "console/cp437.h"
#include "console/terminal/renderer.h"

namespace bench {
namespace {

constexpr int kNone = 0;  // no ED of that kind

bool IsBlank(std::uint8_t code) { return console::kCp437ToUnicode[code] == U' '; }

// A plan: the row of the ED 0 and of the ED 1 (kNone for none), and a bit for each row with
// blanks to come that an ECH or EL reaches.
struct Plan {
  int below = kNone;  // ED 0 from this row
  int above = kNone;  // ED 1 from this row
  unsigned rows = 0;  // bits over `blank_rows`
  int bytes = 0;
};

class Plans {
 public:
  Plans(const Screen& from, const Screen& to) : from_(from), to_(to) {
    for (int r = 1; r <= to.height; ++r) {
      if (HasBlanksToCome(r)) blank_rows_.push_back(r);
    }
  }

  // Every plan that sends an erase reaching a row with blanks to come, none
  // when there are more than `most`.
  std::vector<Plan> All(int most) const {
    std::vector<Plan> out;
    const auto n = blank_rows_.size();
    if (n == 0 || n > 16) return out;
    std::vector<int> eds = {kNone};
    eds.insert(eds.end(), blank_rows_.begin(), blank_rows_.end());
    for (const int below : eds) {
      for (const int above : eds) {
        // The rows neither ED reaches, each erased on its own or not.
        unsigned open = 0;
        for (std::size_t k = 0; k < n; ++k) {
          if (!ByEd(blank_rows_[k], below, above)) open |= 1u << k;
        }
        for (unsigned rows = open;; rows = (rows - 1) & open) {
          const int bytes =
              (below != kNone ? 3 : 0) + (above != kNone ? 4 : 0) + 3 * std::popcount(rows);
          if (bytes > 0) out.push_back(Plan{below, above, rows, bytes});
          if (static_cast<int>(out.size()) > most) return {};
          if (rows == 0) break;
        }
      }
    }
    return out;
  }

  // `from` as the plan's writes see it: the blanks its erases reach shown right already,
  // the glyphs of the rows an ED wipes whole shown wrong.
  Screen Seen(const Plan& plan) const {
    Screen seen = from_;
    for (int r = 1; r <= to_.height; ++r) {
      const bool wiped =
          (plan.below != kNone && r > plan.below) || (plan.above != kNone && r < plan.above);
      const bool reached = wiped || ByEd(r, plan.below, plan.above) || Reached(plan, r);
      for (int c = 1; c <= to_.width; ++c) {
        const console::Cell& want = to_.at(c, r);
        console::Cell& cell = seen.cells[static_cast<std::size_t>((r - 1) * to_.width + c - 1)];
        if (IsBlank(want.code)) {
          if (reached) cell = want;
        } else if (wiped && console::LookTheSame(cell, want)) {
          cell = console::Cell{static_cast<std::uint8_t>(want.code == 'x' ? 'y' : 'x'),
                               want.attribute};
        }
      }
    }
    return seen;
  }

 private:
  bool HasBlanksToCome(int row) const {
    for (int c = 1; c <= to_.width; ++c) {
      const console::Cell& want = to_.at(c, row);
      if (IsBlank(want.code) && !console::LookTheSame(from_.at(c, row), want)) return true;
    }
    return false;
  }

  static bool ByEd(int row, int below, int above) {
    return (below != kNone && row >= below) || (above != kNone && row <= above);
  }

  bool Reached(const Plan& plan, int row) const {
    for (std::size_t k = 0; k < blank_rows_.size(); ++k) {
      if (blank_rows_[k] == row) return (plan.rows >> k) & 1u;
    }
    return false;
  }

  const Screen& from_;
  const Screen& to_;
  std::vector<int> blank_rows_;
};

}  // namespace

long long ErasePlansBound(const Screen& from, std::uint8_t pen, const Screen& to,
                          std::uint8_t startup, WritesBound quick, WritesBound full,
                          long long writes_any, int most_plans) {
  const long long floor = writes_any + 3;
  const Plans plans(from, to);
  std::vector<Plan> all = plans.All(most_plans);
  if (all.empty()) return floor;
  std::vector<std::pair<long long, std::size_t>> priced;  // quick price, plan
  for (std::size_t k = 0; k < all.size(); ++k) {
    const Plan& plan = all[k];
    priced.emplace_back(
        plan.bytes + std::max(writes_any, quick(plans.Seen(plan), pen, to, startup)), k);
  }
  std::sort(priced.begin(), priced.end());
  long long best = std::numeric_limits<long long>::max();
  for (const auto& [price, k] : priced) {
    if (price >= best) break;
    const Plan& plan = all[k];
    best = std::min(best, std::max(price, plan.bytes + full(plans.Seen(plan), pen, to, startup)));
    if (best <= floor) return floor;
  }
  return std::max(best, floor);
}

}  // namespace bench
