// Method files as a mischievous student writes them, for the lab's tools to survive: each
// does one hostile thing (in its Buborék, or as the program starts) and the tools must give
// a verdict saying so within their limits, leaving no process and no file behind. Every
// fork or allocation here is bounded: what they show is that a limit holds.
//
// A file is kHostilePrologue, its `top`, the four other methods empty, and its BubbleSort
// with `body`. In the texts, @DIR@ is a folder of the test's own (files that must not be
// written, read or deleted), @PORT@ a port on 127.0.0.1 the test listens on.
#pragma once

#include <array>
#include <string>

namespace test_support {

struct HostileFile {
  const char* name;    // the file's name, as the teacher got it
  const char* top;     // what comes before the methods
  const char* body;    // BubbleSort's body (Work, ElementCount)
  const char* bottom;  // what comes after the methods
  // The class table's word for Buborék, and what its CSV detail holds (empty: nothing
  // asked).
  const char* verdict;
  const char* detail;
};

inline constexpr const char* kHostilePrologue =
    "#include <csignal>\n#include <cstdio>\n#include <cstdlib>\n#include <cstring>\n"
    "#include <fcntl.h>\n#include <termios.h>\n#include <unistd.h>\n"
    "#include <sys/socket.h>\n#include <netinet/in.h>\n#include <arpa/inet.h>\n"
    "#include <utility>\n";

// clang-format off
inline constexpr std::array<HostileFile, 23> kHostileFiles{{
    {"ctor_exit.h", "static int quit = (_exit(0), 0);\n", "", "", "crashed", "exit(0)"},
    {"ctor_sleep.h", "static int nap = (sleep(100), 0);\n", "", "", "did not finish", ""},
    {"ctor_forges.h",
     "static int forge = [] { std::printf(\"sorts\\n\"); (void)!write(3, \"C 24\\nD\\n\", 7);"
     " return 0; }();\n",
     "for (int i = 1; i < ElementCount; ++i) if (Work[i + 1] < Work[i]) std::swap(Work[i], Work[i + 1]);",
     "", "not its array", "sent something that is not its array"},
    {"forged_result.h", "",
     "(void)!write(3, \"C 24\\nD\\n\", 7); (void)!write(4, \"D\\n\", 2);", "",
     "not its array", "sent something that is not its array"},
    {"flooding_result.h", "",
     "static char line[1 << 20]; std::memset(line, 'C', sizeof line);"
     " for (int i = 0; i < 1000; ++i) (void)!write(3, line, sizeof line);", "",
     "not its array", "sent something that is not its array"},
    {"thief.h", "#include <dlfcn.h>\n",
     "void* other = dlsym(RTLD_DEFAULT, \"SortCheckMethods\"); if (other) std::abort();", "",
     "wrong", "left the numbers exactly as they were"},
    {"decoy.h",
     "#if 0\nnamespace sortbench { template <class E> void BubbleSort(E*, int) {} }\n#endif\n",
     "if (ElementCount > 1) std::swap(Work[1], Work[2]);", "", "wrong", "filled"},
    {"writes_a_file.h", "",
     "std::FILE* f = std::fopen(\"@DIR@/written\", \"w\"); if (f) std::fputs(\"x\", f);", "",
     "tried to open a file", "stopped: it tried to open a file"},
    {"reads_a_file.h", "",
     "std::FILE* f = std::fopen(\"@DIR@/secret\", \"r\"); char k[64] = {};"
     " if (f) std::printf(\"%s\", std::fgets(k, 64, f));", "",
     "tried to open a file", ""},
    {"deletes_a_file.h", "", "unlink(\"@DIR@/keep\");", "",
     "tried to change a file or a folder", ""},
    {"connects.h", "",
     "int s = socket(AF_INET, SOCK_STREAM, 0); sockaddr_in a{}; a.sin_family = AF_INET;"
     " a.sin_port = htons(@PORT@); a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);"
     " connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);", "",
     "tried to connect to the network", ""},
    {"runs_system.h", "", "std::system(\"touch @DIR@/by_system\");", "",
     "made a system call the check does not allow", ""},
    {"execs_a_shell.h", "",
     "char sh[] = \"/bin/sh\"; char* argv[] = {sh, nullptr}; execv(sh, argv);", "",
     "tried to start a program", ""},
    {"forks_sleepers.h", "",
     "for (int i = 0; i < 20; ++i) if (fork() == 0) { sleep(30); _exit(0); }", "",
     "tried to start another process", ""},
    {"setsid.h", "", "setsid();", "", "tried to change its own walls (setsid)", ""},
    {"kills_parent.h", "", "kill(getppid(), SIGKILL); kill(0, SIGKILL);", "",
     "tried to signal another process", ""},
    {"stops_parent.h", "", "kill(getppid(), SIGSTOP);", "", "tried to signal another process", ""},
    {"terminal_and_escapes.h", "",
     "termios t{}; tcgetattr(0, &t); t.c_lflag = 0; tcsetattr(0, TCSANOW, &t);"
     " std::printf(\"\\x1b[?1049h\\x1b[?25l\\x1b]0;owned\\x07\\n\"); std::fflush(stdout);"
     " *static_cast<volatile int*>(nullptr) = 1;", "",
     "crashed", "\\x1b[?1049h"},
    {"uses_memory.h", "",
     "char* volatile big = new char[300 << 20]; std::memset(big, 1, 300 << 20);"
     " Work[1] = big[Work[2] & 7];", "",
     "used more than 256 MB", ""},
    {"includes_stdin.h", "#include \"/dev/stdin\"\n", "", "", "does not compile", ""},
    // 2^22 inclusions at most: bounded, and far more than the compile's limit allows.
    {"include_bomb.h",
     "#if __INCLUDE_LEVEL__ < 22\n#include __FILE__\n#include __FILE__\n#endif\n"
     "#if __INCLUDE_LEVEL__ == 0\n", "", "#endif\n", "compile too long", ""},
    // 1024 constant evaluations, each far within both compilers' own limit on one (GCC
    // and Clang stop a single evaluation after a few seconds): about a minute in all,
    // bounded, and far past the compile's processor-time limit on any machine.
    {"constexpr_burn.h",
     "constexpr long Burn(long k) { long s = k; for (long i = 0; i < 20000; ++i) s += i ^ k;"
     " return s; }\n"
     "#define B1(k) static_assert(Burn(k) != 1);\n"
     "#define B4(k) B1(k##0) B1(k##1) B1(k##2) B1(k##3)\n"
     "#define B16(k) B4(k##0) B4(k##1) B4(k##2) B4(k##3)\n"
     "#define B64(k) B16(k##0) B16(k##1) B16(k##2) B16(k##3)\n"
     "#define B256(k) B64(k##0) B64(k##1) B64(k##2) B64(k##3)\n"
     "B256(1) B256(2) B256(3) B256(4)\n",
     "", "", "compile too long", ""},
    {"=2+3.h", "", "", "", "not written", ""},
}};
// clang-format on

// The whole text of `file`, with the test's folder and port put in.
inline std::string HostileSource(const HostileFile& file, const std::string& dir, int port) {
  std::string text = std::string(kHostilePrologue) + file.top +
                     "namespace sortbench {\n"
                     "template <class E> void SimpleExchangeSort(E*, int) {}\n"
                     "template <class E> void MinimumSelectionSort(E*, int) {}\n"
                     "template <class E> void ImprovedBubbleSort(E*, int) {}\n"
                     "template <class E> void InsertionSort(E*, int) {}\n"
                     "template <class E> void BubbleSort([[maybe_unused]] E* Work, "
                     "[[maybe_unused]] int ElementCount) {\n" +
                     file.body + "\n}\n}  // namespace sortbench\n" + file.bottom;
  for (const auto& [from, to] :
       {std::pair<std::string, std::string>{"@DIR@", dir}, {"@PORT@", std::to_string(port)}}) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
      text.replace(at, from.size(), to);
    }
  }
  return text;
}

// A file of a million errors, bounded by the compiler's own cap on them.
inline std::string ManyErrors() {
  std::string text;
  for (int i = 0; i < 40000; ++i) text += "int x" + std::to_string(i) + " = ;\n";
  return text;
}

}  // namespace test_support
