// The start-up floor beside sortbench's: a C++ program built and linked like it (the same
// compiler, flags and C++ library) that writes one byte to the terminal and waits. What a
// pseudo-terminal, fork, exec and the dynamic loader cost on this machine before any of
// the program's own work.
#include <unistd.h>

#include <cstdlib>
#include <exception>

int main() {
  // A call into the C++ library, so the linker keeps it and the loader loads it, as for
  // sortbench.
  std::set_terminate(std::abort);
  const char byte = 'x';
  if (write(STDOUT_FILENO, &byte, 1) != 1) return 1;
  pause();
}
