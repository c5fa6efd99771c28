/*
 * Runs the sortbench program in the browser, returning the runner's result.
 */
#include "console/web/web_program.h"
#include "sortbench/main_menu.h"

int main() { return console::RunInBrowser(sortbench::RunSortbench); }
