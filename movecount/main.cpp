/*
 * Runs the experiment on the terminal; RunOnTerminal's result becomes the exit code.
 */
#include "console/terminal/terminal_program.h"
#include "movecount/experiment.h"

int main() { return console::RunOnTerminal(movecount::RunExperiment); }
