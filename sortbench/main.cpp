/*
 * Runs RunSortbench on the terminal and returns the runner's result as exit status.
 */
#include "console/terminal/terminal_program.h"
#include "sortbench/main_menu.h"

int main() { return console::RunOnTerminal(sortbench::RunSortbench); }
