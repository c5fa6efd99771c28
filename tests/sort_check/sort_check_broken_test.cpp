// The checker as a student and a teacher run it, on the five methods of
// tests/support/broken_sort_methods.h: each broken method is named with what went wrong,
// and the others are still checked.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The code stays -1 unless the process exits normally, so such an end can't be mistaken for a real
// exit code, which lies in 0..255.
struct Outcome {
  std::string out;
  int code = -1;
};

// Runs the command through the shell with stderr folded into stdout, so that a message on either
// stream is found in one string. The pipe is read to its end before pclose, since closing it
// earlier would lose the rest of the text.
Outcome Command(const std::string& command) {
  Outcome run;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    run.out.append(buffer, n);
  const int status = pclose(pipe);
  // pclose gives a wait status, not an exit code. It has to be unpacked, and it holds an exit code
  // only if no signal ended the process.
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(SortCheckBroken, EachBrokenMethodIsNamedWithItsFaultAndTheOthersAreStillChecked) {
  const Outcome run = Command(std::string(SORT_CHECK_BROKEN_PATH) + " --time-limit 1");
  EXPECT_EQ(run.code, 1);
  EXPECT_THAT(run.out, HasSubstr("Egyszerü cserés: did not finish within 1 s on "
                                 "\"Növekedôen\", 100 elements\n"));
  // The first method runs into the time limit and the third crashes, yet the methods after them
  // still get a verdict over all 25 runs.
  EXPECT_THAT(run.out, HasSubstr("Minimumkiválasztásos: sorts. 25 runs"));
  EXPECT_THAT(run.out, Not(HasSubstr("selection sort"))) << "what the method prints stays out";
  EXPECT_THAT(run.out, HasSubstr("Buborék: crashed (segmentation fault) on \"Növekedôen\", "
                                 "100 elements"));
  EXPECT_THAT(run.out, HasSubstr("Javított buborék: DOES NOT SORT. 15 of 25 runs went wrong; "
                                 "the first:\n  filled \"Csökkenôen\", 100 elements: it left the "
                                 "numbers exactly as they were"));
  EXPECT_THAT(run.out, HasSubstr("Beillesztéses: DOES NOT SORT. 20 of 25 runs went wrong; the "
                                 "first:\n  filled \"Növekedôen\", 100 elements: it sorted them "
                                 "in descending order"));
}

TEST(SortCheckClass, EveryStudentIsBuiltAndCheckedOnItsOwnIntoOneTableAndACsv) {
  const std::filesystem::path dir = testing::TempDir() + "sort_check_class";
  std::filesystem::create_directories(dir);
  // The directory survives from one test run to the next. Without overwrite_existing, copy_file
  // would throw on the file left there earlier.
  std::filesystem::copy_file(BROKEN_METHODS_FILE, dir / "anna.h",
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::copy_file(SHIPPED_METHODS_FILE, dir / "bela.h",
                             std::filesystem::copy_options::overwrite_existing);
  // The loop header breaks off, so this file can't compile. The stream is a temporary, closed at
  // the end of the statement, so the text is on disk before the checker starts.
  std::ofstream(dir / "cecil.h")
      << "namespace sortbench { template <class Element>\n"
         "void BubbleSort(Element Work[], int n) { for (int i = 1 }\n}\n";
  const std::string csv = (dir / "class.csv").string();
  const Outcome run = Command(std::string(SORT_CHECK_PATH) + " --time-limit 1 --csv " + csv + " " +
                              (dir / "anna.h").string() + " " + (dir / "bela.h").string() + " " +
                              (dir / "cecil.h").string());
  EXPECT_EQ(run.code, 1);
  EXPECT_THAT(run.out,
              HasSubstr("== cecil (" + (dir / "cecil.h").string() + ")\ndoes not compile:\n"));
  // A method column is 22 characters wide, the longest name (20) and two spaces: "Buborék" has 7
  // characters and gets 15 spaces.
  EXPECT_THAT(run.out,
              HasSubstr("Student Egyszerü cserés       Minimumkiválasztásos  Buborék               "
                        "Javított buborék      Beillesztéses         \n"
                        "anna    did not finish        sorts                 crashed               "
                        "wrong                 wrong                 \n"
                        "bela    not written           not written           not written           "
                        "not written           not written           \n"
                        "cecil   does not compile      does not compile      does not compile      "
                        "does not compile      does not compile      \n"));
  std::ifstream in(csv);
  std::stringstream text;
  text << in.rdbuf();
  // A quote within a CSV field is doubled, so the field reads "Növekedôen", 100 elements, with its
  // own quotes and comma kept.
  EXPECT_THAT(text.str(), HasSubstr("student,method,verdict,first case,detail\n"
                                    "\"anna\",\"Egyszerü cserés\",\"did not finish\","
                                    "\"\"\"Növekedôen\"\", 100 elements\","));
  EXPECT_THAT(text.str(), HasSubstr("\"anna\",\"Beillesztéses\",\"wrong\",\"\"\"Növekedôen\"\", "
                                    "100 elements\",\"filled "));
  // A student whose file does not compile still gets a row for the method, with the last two
  // fields empty.
  EXPECT_THAT(text.str(), HasSubstr("\"cecil\",\"Buborék\",\"does not compile\",\"\",\"\"\n"));
}

}  // namespace
