/*
 * Both entry points end in RunProgramOn, which turns a ProgramExit into a code and lets other
 * exceptions skip the last Present.
 */
#include "console/program.h"

namespace console {

int RunProgram(Backend& backend, RandomSource& random, const ProgramBody& body) {
  Console console(backend, random);
  return RunProgramOn(console, body);
}

int RunProgramOn(Console& console, const ProgramBody& body) {
  int code = 0;
  try {
    body(console);
  } catch (const ProgramExit& exit) {
    code = exit.code;
  }
  console.Present();
  return code;
}

}  // namespace console
