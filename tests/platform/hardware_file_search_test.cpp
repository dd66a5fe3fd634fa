/*
 * Searches a scratch directory for names and wildcard patterns and expects 1 for a match and 0 for
 * none. The fixture lays out plain files, a dot file, a subdirectory and a pipe, so each kind can
 * be tried with and without the mask bit that lets it be found.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "hardware_fixture.hpp"

namespace zorka::testing {
namespace {
using platform::HardwareServices;

struct FileSearchTest : ::testing::Test {
  TempDir dir;

  FileSearchTest() {
    for (const char* name : {"PLANE1.BIN", "plane2.bin", "notes", ".hidden"}) std::ofstream(dir.file(name)) << "x";
    std::filesystem::create_directory(dir.path() / "sub");
    std::ofstream(dir.file("sub/deep.txt")) << "x";
    ::mkfifo(dir.file("pipe").c_str(), 0600);
  }
  std::int16_t find(const std::string& pattern, std::int16_t mask) {
    return HardwareServices::file_exists(dir.file(pattern), mask);
  }
};

TEST_F(FileSearchTest, WildcardsAndAttributes) {
  struct Case {
    const char* pattern;
    std::int16_t mask;
    std::int16_t found;
  };
  const Case cases[] = {
      {"*.zzz", 0, 0},
      {"PLANE1.BIN", 0, 1},
      {"PLANE?.BIN", 0, 1},
      {"plane?.bin", 0, 1},
      {"P*", 0, 1},
      {"*.BIN", 0, 1},
      {"*1*", 0, 1},
      {"?", 0, 0},
      {"PLANE1.BI", 0, 0},
      {"PLANE1.BIN?", 0, 0},
      {"PLANE*.BIN*", 0, 1},
      {"**a**", 0, 1},
      {"notes.*", 0, 1},
      {"*.*", 0, 1},
      {"notes.?", 0, 0},
      {"plane2.*", 0, 1},
      {"sub", 0, 0},
      {"sub", 0x10, 1},
      {"s*", 0, 0},
      {"s*", 0x10, 1},
      {"sub/*.txt", 0, 1},
      {"sub/*.doc", 0, 0},
      {"s*/deep.txt", 0, 0},
      {"sub/", 0x10, 0},
      {".hidden", 0, 0},
      {".hidden", 0x02, 1},
      {".h*", 0, 0},
      {"*den", 0x02, 1},
      {"*den", 0x10, 0},
      {"pipe", 0, 0},
      {"pipe", 0x04, 1},
      {"pi*", 0x04, 1},
      {"PLANE1.BIN", 0x21, 1},
      {"missing/*.bin", 0, 0},
      {"missing", 0x3F, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(find(c.pattern, c.mask), c.found) << c.pattern << " mask " << c.mask;
}

TEST_F(FileSearchTest, APlainNameIsFoundExactlyWhenItOpens) {
  // Case follows the host's file system, so the search agrees with opening.
  const std::string other_case = dir.file("plane1.bin");
  EXPECT_EQ(HardwareServices::file_exists(other_case, 0), std::ifstream(other_case).is_open() ? 1 : 0);
  EXPECT_EQ(HardwareServices::file_exists("", 0x3F), 0);
  // The length is given because the view would otherwise end at the zero byte.
  EXPECT_EQ(HardwareServices::file_exists(std::string_view("a\0b", 3), 0x3F), 0);
}

TEST_F(FileSearchTest, APatternWithoutADirectorySearchesTheCurrentOne) {
  // The current directory belongs to the whole process, so it is put back at the end. The checks
  // between are EXPECTs, which do not return early on a failure.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  EXPECT_EQ(HardwareServices::file_exists("*.bin", 0), 1);
  EXPECT_EQ(HardwareServices::file_exists("*.txt", 0), 0);
  EXPECT_EQ(HardwareServices::file_exists("deep.txt", 0), 0);
  std::filesystem::current_path(before);
}

TEST_F(FileSearchTest, ManyStarsDoNotBlowUp) {
  std::ofstream(dir.file(std::string(200, 'a'))) << "x";
  // The long name holds 200 places for the middle "a" but does not end in "b". A matcher that
  // retried every star in turn would take far too long to say no.
  EXPECT_EQ(find(std::string(60, '*') + "a" + std::string(60, '*') + "b", 0), 0);
  EXPECT_EQ(find(std::string(60, '*') + "a", 0), 1);
}

}  // namespace
}  // namespace zorka::testing
