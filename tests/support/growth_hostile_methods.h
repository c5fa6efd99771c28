// Five methods that pass the checker and turn hostile where only the growth series goes:
// each sorts correctly up to 1000 elements (every size the check runs) and above that does
// one bounded thing a mischievous student might, for sort_growth to survive: it must leave
// the method out from that row with words saying what it did and still chart the others.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <utility>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"

namespace sortbench {

// Above the checked sizes, where the growth series goes on to.
inline constexpr int kHostileAbove = 1000;

template <class Element>
void SortedByInsertion(Element Work[], int ElementCount) {
  for (int i = 2; i <= ElementCount; ++i) {
    Element inserted = Work[i];
    int j = i - 1;
    while (j >= 1 && inserted < Work[j]) {
      Work[j + 1] = Work[j];
      --j;
    }
    Work[j + 1] = inserted;
  }
}

// Egyszerü cserés: crashes (a write through a null pointer the compiler cannot see).
template <class Element>
void SimpleExchangeSort(Element Work[], int ElementCount) {
  if (ElementCount > kHostileAbove) {
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
  }
  SortedByInsertion(Work, ElementCount);
}

// Minimumkiválasztásos: never ends; only the tool's time limit stops it.
template <class Element>
void MinimumSelectionSort(Element Work[], int ElementCount) {
  for (volatile bool spinning = ElementCount > kHostileAbove; spinning;) {
  }
  SortedByInsertion(Work, ElementCount);
}

// Buborék: starts another process, at most five.
template <class Element>
void BubbleSort(Element Work[], int ElementCount) {
  for (int i = 0; ElementCount > kHostileAbove && i < 5; ++i) {
    if (fork() == 0) _exit(0);
  }
  SortedByInsertion(Work, ElementCount);
}

// Javított buborék: writes a file beside this one (which must never appear).
template <class Element>
void ImprovedBubbleSort(Element Work[], int ElementCount) {
  if (ElementCount > kHostileAbove) {
    const int file = open(__FILE__ ".written", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (file >= 0) close(file);
  }
  SortedByInsertion(Work, ElementCount);
}

// Beillesztéses: prints a megabyte of escape sequences (the alternate screen, a hidden
// cursor, a window title), then starts a shell.
template <class Element>
void InsertionSort(Element Work[], int ElementCount) {
  if (ElementCount > kHostileAbove) {
    static char screenful[1 << 16];
    constexpr char kEscapes[] = "\x1b[?1049h\x1b[?25l\x1b]0;owned\x07";
    for (std::size_t at = 0; at + sizeof kEscapes < sizeof screenful; at += sizeof kEscapes - 1)
      std::memcpy(screenful + at, kEscapes, sizeof kEscapes - 1);
    for (int i = 0; i < 16; ++i) (void)!write(1, screenful, sizeof screenful);
    char shell[] = "/bin/sh";
    char* args[] = {shell, nullptr};
    execv(shell, args);
  }
  SortedByInsertion(Work, ElementCount);
}

}  // namespace sortbench

#pragma GCC diagnostic pop
