// The one way out for every file a run writes: an export appears under its
// name only when committed, and never over a file that is there.
#include "app/files/output_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/files/file_io.hpp"
#include "app/replay_fixture.hpp"

namespace {

using zorka::app::OutputFile;
using zorka::app::OutputKind;
using zorka::app::OutputMode;
using namespace zorka::testing;

std::size_t entries(const TempDir& dir) {
  const auto it = std::filesystem::directory_iterator(dir.file(""));
  return static_cast<std::size_t>(std::distance(begin(it), end(it)));
}

TEST(OutputFile, AnExportTakesItsNameOnlyWhenCommitted) {
  TempDir dir;
  const std::string path = dir.file("out.cast");
  {
    OutputFile out(path, OutputKind::new_name);
    out.write("half a cast");
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  EXPECT_EQ(entries(dir), 0U);  // the temporary went with it
  {
    OutputFile out(path, OutputKind::new_name);
    out.write("a cast\n");
    EXPECT_TRUE(out.commit()) << out.failure();
  }
  EXPECT_EQ(slurp(path), "a cast\n");
  EXPECT_EQ(entries(dir), 1U);
  EXPECT_THROW(OutputFile(path, OutputKind::new_name), zorka::app::FileError);
}

TEST(OutputFile, ANameTakenMeanwhileIsNotOverwritten) {
  TempDir dir;
  const std::string path = dir.file("out.cast");
  OutputFile out(path, OutputKind::new_name);
  out.write("the cast\n");
  write_file(path, "someone else's\n");
  EXPECT_FALSE(out.commit());
  EXPECT_NE(out.failure().find("the file exists"), std::string::npos) << out.failure();
  EXPECT_EQ(slurp(path), "someone else's\n");
  EXPECT_EQ(entries(dir), 1U);
}

TEST(OutputFile, AStreamReplacesAnOrdinaryFileButNotALink) {
  TempDir dir;
  const std::string path = dir.file("game.bin");
  write_file(path, "old stream\n");
  {
    OutputFile out(path, OutputKind::replaceable);
    out.write("new stream\n");
    EXPECT_EQ(slurp(path), "old stream\n");  // until the run is done
    EXPECT_TRUE(out.commit());
  }
  EXPECT_EQ(slurp(path), "new stream\n");
  std::filesystem::create_symlink(path, dir.file("link"));
  EXPECT_THROW(OutputFile(dir.file("link"), OutputKind::replaceable), zorka::app::FileError);
  EXPECT_EQ(slurp(path), "new stream\n");
  OutputFile null("/dev/null", OutputKind::replaceable);  // written in place
  null.write("gone\n");
  EXPECT_TRUE(null.commit());
}

TEST(OutputFile, AJournalIsThereAtOnceAndGrowsWithEveryWrite) {
  TempDir dir;
  const std::string path = dir.file("game.zrk");
  OutputFile out(path, OutputKind::new_name, OutputMode::journal);
  out.write("line 1\n");
  EXPECT_EQ(slurp(path), "line 1\n");
  out.write("line 2\n");
  out.sync();
  EXPECT_EQ(slurp(path), "line 1\nline 2\n");
  EXPECT_TRUE(out.failure().empty());
}

}  // namespace

namespace {

TEST(OutputFile, AReplacedFileKeepsItsPermissions) {
  TempDir dir;
  const std::string path = dir.file("game.bin");
  write_file(path, "old\n");
  std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  OutputFile out(path, OutputKind::replaceable);
  out.write("new\n");
  ASSERT_TRUE(out.commit());
  EXPECT_EQ(std::filesystem::status(path).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

}  // namespace

namespace {

// A temporary that an export killed outright left behind goes when the same
// output is written again; the temporary of an export still in progress,
// which holds its lock, stays.
TEST(OutputFile, StaleTemporariesGoButOneInUseStays) {
  TempDir dir;
  const std::string path = dir.file("game.bin");
  write_file(dir.file(".game.bin.zorka-Stale1"), "left by a killed run");
  OutputFile first(path, OutputKind::replaceable);
  EXPECT_FALSE(std::filesystem::exists(dir.file(".game.bin.zorka-Stale1")));
  first.write("first\n");
  EXPECT_EQ(entries(dir), 1U);  // the first export's own temporary
  {
    OutputFile second(path, OutputKind::replaceable);
    EXPECT_EQ(entries(dir), 2U);
    second.write("second\n");
    EXPECT_TRUE(second.commit()) << second.failure();
  }
  EXPECT_TRUE(first.commit()) << first.failure();
  EXPECT_EQ(slurp(path), "first\n");
  EXPECT_EQ(entries(dir), 1U);
}

}  // namespace
