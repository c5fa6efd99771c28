/*
 * Runs the movecount experiment in the browser, returning the runner's result.
 */
#include "console/web/web_program.h"
#include "movecount/experiment.h"

int main() { return console::RunInBrowser(movecount::RunExperiment); }
