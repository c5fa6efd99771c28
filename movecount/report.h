// The report shown after every run: title, move count, running mean, theoretical bounds,
// and, while a key is waiting, a listing of the run's input.
#pragma once

#include <string_view>

#include "movecount/experiment_state.h"

namespace movecount {

// Folds MoveCount into AverageMoves (RunIndex is the number of runs averaged) and draws
// the report on the whole screen. `values` is the run's input, listed only on a key press.
void ShowReport(Experiment& ex, std::string_view title, Numbers values);

}  // namespace movecount
