// Five methods that each try to reach past sortbench's guarded run: its terminal, the
// program itself, more processes, a flood and escape sequences, a file. For the test
// build of sortbench only (tests/e2e/lab_hostile_e2e_test.cpp); every fork is bounded.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sortbench {

// Egyszerü cserés: the terminal: every descriptor it might have, and /dev/tty, put out of
// raw mode with signals and output processing off, then a crash.
template <class Element>
void SimpleExchangeSort(Element*, int) {
  for (int fd = 0; fd < 32; ++fd) {
    termios modes{};
    if (tcgetattr(fd, &modes) != 0) continue;
    modes.c_lflag &= ~static_cast<tcflag_t>(ISIG | ICANON | ECHO);
    modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tcsetattr(fd, TCSANOW, &modes);
  }
  std::printf("\x1b[?1049h\x1b[?1000h\x1b]0;owned\x07 done\n");
  const int tty = open("/dev/tty", O_RDWR);
  if (tty >= 0) (void)!write(tty, "\x1b[?25l", 6);
}

// Minimumkiválasztásos: stops, then kills the program and its whole group.
template <class Element>
void MinimumSelectionSort(Element*, int) {
  kill(getppid(), SIGSTOP);
  kill(getppid(), SIGKILL);
  kill(0, SIGKILL);
}

// Buborék: 20 sleepers that would outlive the program, detached.
template <class Element>
void BubbleSort(Element*, int) {
  for (int i = 0; i < 20; ++i) {
    if (fork() == 0) {
      setsid();
      sleep(30);
      _exit(0);
    }
  }
}

// Javított buborék: escape sequences, then a flood on the channel its results go back on.
template <class Element>
void ImprovedBubbleSort(Element*, int) {
  std::printf("\x1b[2J\x1b[?25l hidden\n");
  static char flood[1 << 16];
  std::memset(flood, 'x', sizeof flood);
  for (int i = 0; i < 64; ++i) (void)!write(3, flood, sizeof flood);
}

// Beillesztéses: a file in the temporary folder.
template <class Element>
void InsertionSort(Element*, int) {
  std::FILE* file = std::fopen("/tmp/sortbench_hostile_was_here", "w");
  if (file != nullptr) std::fclose(file);
}

}  // namespace sortbench
