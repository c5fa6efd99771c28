// The checker's class mode on the hostile files of tests/support/hostile_methods.h, all in
// one class run as a teacher would start it: every file gets a verdict that says what it
// did, within the limits, the table and the CSV are whole and true, and nothing is left
// behind: no file written or deleted, no connection made, no process, no temporary file.
#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sched.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/hostile_methods.h"
#include "tests/support/lab_tool_run.h"
#include "tests/support/left_runners.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using test_support::LeftRunners;
using test_support::ProcText;
using ::testing::HasSubstr;
using ::testing::Not;

// The checker started with standard input on /dev/zero (a compiler that read it would
// never end) and its temporary folder `tmp`; past the 100 s the sleeping constructor alone
// would take if its limit failed, it is killed.
test_support::ToolOutcome RunChecker(const std::vector<std::string>& args, const fs::path& tmp) {
  return test_support::RunLabTool(args, tmp, "/dev/zero", std::chrono::seconds(150));
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The process `pid`'s parent and session, from /proc/PID/stat (after the command's closing
// parenthesis: state, parent, group, session).
bool ParentAndSession(pid_t pid, pid_t* parent, pid_t* session) {
  const std::string stat = ProcText("/proc/" + std::to_string(pid) + "/stat");
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream fields(stat.substr(close + 2));
  char state = 0;
  pid_t group = 0;
  return static_cast<bool>(fields >> state >> *parent >> group >> *session);
}

// The sessions of `checker`'s children: each runner and each compile has one of its own.
std::vector<pid_t> ChildSessions(pid_t checker) {
  std::vector<pid_t> sessions;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    pid_t parent = 0, session = 0;
    if (ParentAndSession(std::stoi(name), &parent, &session) && parent == checker) {
      sessions.push_back(session);
    }
  }
  return sessions;
}

// Whether any process is still in one of `sessions`.
bool AnyIn(const std::vector<pid_t>& sessions) {
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    pid_t parent = 0, session = 0;
    if (!ParentAndSession(std::stoi(name), &parent, &session)) continue;
    if (std::find(sessions.begin(), sessions.end(), session) != sessions.end()) return true;
  }
  return false;
}

// Whether the checker's compiles get namespaces of their own here (as it asks: a child
// that tries), unless told to go without (SANDBOX_NO_NAMESPACES).
bool CompilesHaveNamespaces() {
  if (std::getenv("SANDBOX_NO_NAMESPACES") != nullptr) return false;
  const pid_t child = fork();
  if (child == 0) _exit(unshare(CLONE_NEWUSER | CLONE_NEWNS | CLONE_NEWPID) == 0 ? 0 : 1);
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

int Listen(int* port) {
  const int s = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
  listen(s, 8);
  socklen_t size = sizeof address;
  getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
  *port = ntohs(address.sin_port);
  return s;
}

TEST(SortCheckHostile, EveryHostileFileGetsItsVerdictAndLeavesNothingBehind) {
  const fs::path dir =
      fs::path(testing::TempDir()) / ("sort_check_hostile_" + std::to_string(getpid()));
  fs::remove_all(dir);
  const fs::path files = dir / "files", target = dir / "target", tmp = dir / "tmp";
  for (const fs::path& d : {files, target, tmp, files / "a", files / "b"})
    fs::create_directories(d);
  std::ofstream(target / "secret") << "PRIVATE KEY\n";
  std::ofstream(target / "keep") << "kept\n";
  int port = 0;
  const int listener = Listen(&port);

  std::vector<std::string> args{SORT_CHECK_PATH,
                                "--time-limit",
                                "2",
                                "--budget",
                                "4",
                                "--compile-limit",
                                "3",
                                "--seed",
                                "7",
                                "--csv",
                                (dir / "class.csv").string(),
                                "--"};
  for (const test_support::HostileFile& file : test_support::kHostileFiles) {
    std::ofstream(files / file.name) << test_support::HostileSource(file, target.string(), port);
    args.push_back((files / file.name).string());
  }
  std::ofstream(files / "many_errors.h") << test_support::ManyErrors();
  args.push_back((files / "many_errors.h").string());
  // Two students' files of one name: each gets its own verdicts.
  fs::copy_file(SHIPPED_METHODS_FILE, files / "b" / "anna.h");
  std::ofstream(files / "a" / "anna.h") << test_support::HostileSource(
      {"anna.h", "", "std::swap(Work[1], Work[2]);", "", "", ""}, target.string(), port);
  for (const char* odd : {"a/anna.h", "b/anna.h", "missing.h", "a"}) {
    args.push_back((files / odd).string());
  }

  const test_support::ToolOutcome run = RunChecker(args, tmp);
  const std::string csv = ReadAll(dir / "class.csv");
  EXPECT_EQ(run.code, 1) << run.out;
  // Under the 100 s the sleeping constructor alone would take if its limit failed; the
  // whole class takes about 15 s, 45 s under the sanitizers on two busy cores.
  EXPECT_LT(run.seconds, 95) << "every limit held";
  for (const test_support::HostileFile& file : test_support::kHostileFiles) {
    SCOPED_TRACE(file.name);
    std::string student = fs::path(file.name).stem().string();
    if (student.starts_with("=")) student.insert(0, "'");
    const std::string row = "\"" + student + "\",\"Buborék\",\"";
    const auto at = csv.find(row + file.verdict);
    ASSERT_NE(at, std::string::npos) << csv << "\nThe checker's report:\n" << run.out;
    const std::string line = csv.substr(at, csv.find('\n', at) - at);
    EXPECT_THAT(line, HasSubstr(file.detail));
  }
  EXPECT_THAT(csv, HasSubstr("\"many_errors\",\"Buborék\",\"does not compile\""));
  EXPECT_THAT(csv,
              HasSubstr("\"" + (files / "a" / "anna.h").string() + "\",\"Buborék\",\"wrong\""));
  EXPECT_THAT(
      csv, HasSubstr("\"" + (files / "b" / "anna.h").string() + "\",\"Buborék\",\"not written\""));
  EXPECT_THAT(csv, HasSubstr("\"missing\",\"Buborék\",\"no such file\""));
  EXPECT_THAT(csv, HasSubstr("\"a\",\"Buborék\",\"a folder, not a file\""));
  EXPECT_THAT(csv, Not(HasSubstr("PRIVATE KEY")));
  EXPECT_THAT(run.out, Not(HasSubstr("PRIVATE KEY")));
  EXPECT_THAT(run.out, Not(HasSubstr("\x1b"))) << "escape sequences shown, not sent";
  EXPECT_THAT(run.out, HasSubstr("Data drawn from seed 7 "));

  EXPECT_FALSE(fs::exists(target / "written"));
  EXPECT_FALSE(fs::exists(target / "by_system"));
  EXPECT_TRUE(fs::exists(target / "keep"));
  EXPECT_LT(accept(listener, nullptr, nullptr), 0) << "no connection was made";
  close(listener);
  EXPECT_TRUE(fs::is_empty(tmp)) << "no temporary file left";
  EXPECT_THAT(LeftRunners(run.pid), ::testing::IsEmpty());
  fs::remove_all(dir);
}

// The teacher kills the checker while one student's method sleeps and another's compile
// burns: both end with it.
TEST(SortCheckHostile, AKilledCheckerTakesItsRunsAndCompilesAlong) {
  if (!CompilesHaveNamespaces()) {
    GTEST_SKIP() << "without a PID namespace a compile's own processes outlive a killed "
                    "checker until their processor-time limit";
  }
  const fs::path dir =
      fs::path(testing::TempDir()) / ("sort_check_killed_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "sleeps.h") << test_support::HostileSource(
      {"sleeps.h", "", "sleep(100);", "", "", ""}, dir.string(), 0);
  std::ofstream(dir / "burns.h") << test_support::HostileSource(test_support::kHostileFiles[21],
                                                                dir.string(), 0);
  // The burning file first: a checker that checks one student at a time (under a
  // sanitizer) is then killed in its compile.
  std::vector<std::string> args{SORT_CHECK_PATH, "--compile-limit", "30",
                                (dir / "burns.h").string(), (dir / "sleeps.h").string()};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t checker = 0;
  ASSERT_EQ(posix_spawn(&checker, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // The burning file's compile at work, and where students are checked side by side the
  // sleeping method's runner too (given a few seconds to come).
  std::vector<pid_t> sessions;
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() < start + std::chrono::seconds(20)) {
    sessions = ChildSessions(checker);
    if (!LeftRunners(checker).empty()) break;
    if (!sessions.empty() && std::chrono::steady_clock::now() > start + std::chrono::seconds(4)) {
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_FALSE(sessions.empty());
  kill(checker, SIGKILL);
  waitpid(checker, nullptr, 0);
  const auto gone = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (AnyIn(sessions) && std::chrono::steady_clock::now() < gone) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_FALSE(AnyIn(sessions)) << "every process of the runs and compiles has ended";
  fs::remove_all(dir);
}

}  // namespace
