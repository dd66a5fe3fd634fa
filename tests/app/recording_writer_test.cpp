// The recording writer leaves only files that zorka reads back: never one
// past the reader's limit, never one without its header.
#include "app/recorder/recording_writer.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "app/files/file_io.hpp"
#include "app/recording/recording_file.hpp"
#include "app/replay_fixture.hpp"

namespace {

using zorka::app::Checkpoint;
using zorka::app::RecordingWriter;
using namespace zorka::testing;

TEST(RecordingWriter, AGameTooLongForTheReaderIsRecordedUpToTheLimitAndReadsBack) {
  TempDir dir;
  const std::string path = dir.file("long.zrk");
  constexpr std::uint64_t kPlayed = 400000;  // more keys than the limit holds
  std::uint64_t recorded = 0;
  std::string failure;
  std::string note;
  {
    RecordingWriter writer(path);
    writer.begin(200, zorka::Language::en);
    const Checkpoint widest{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    for (std::uint64_t i = 0; i < kPlayed; ++i) writer.key(static_cast<std::uint8_t>(i), widest);
    writer.end(widest);
    writer.sync();
    recorded = writer.keys();
    failure = writer.failure();
    note = writer.farewell_note(false);
  }
  EXPECT_LE(std::filesystem::file_size(path), zorka::app::kInputLimitBytes);
  // The figure the README and the manual page give.
  EXPECT_EQ(recorded, 349521U);
  EXPECT_NE(failure.find("the recording is full"), std::string::npos) << failure;
  EXPECT_NE(failure.find("up to key " + std::to_string(recorded)), std::string::npos) << failure;
  EXPECT_NE(note.find("up to key " + std::to_string(recorded)), std::string::npos) << note;
  const zorka::app::Recording read = zorka::app::load_recording(path);
  ASSERT_EQ(read.keys.size(), recorded);
  EXPECT_EQ(read.keys.back().key, static_cast<std::uint8_t>(recorded - 1));
  // The game went on past the recording: it reads as a game cut short.
  EXPECT_FALSE(read.ended);
  EXPECT_FALSE(read.cut.has_value());
}

TEST(RecordingWriter, ARecordingWhoseHeaderCannotBeWrittenIsRemoved) {
  TempDir dir;
  const std::string path = dir.file("empty.zrk");
  // No byte may be written: as on a disk that is full from the start.
  const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit previous{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  rlimit none = previous;
  none.rlim_cur = 0;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
  {
    RecordingWriter writer(path);
    writer.begin(1, zorka::Language::ja);
    writer.key(0x20, Checkpoint{});
    writer.interrupted();
    writer.sync();
    ::setrlimit(RLIMIT_FSIZE, &previous);
    EXPECT_FALSE(writer.recorded());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_NE(writer.failure().find("cannot write"), std::string::npos) << writer.failure();
    EXPECT_NE(writer.failure().find("nothing was recorded"), std::string::npos) << writer.failure();
    EXPECT_EQ(writer.farewell_note(true), " (nothing was recorded)");
  }
  ::setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previous_handler);
  // The name is free for the next recording.
  RecordingWriter next(path);
  next.begin(1, zorka::Language::ja);
  EXPECT_TRUE(next.recorded());
  EXPECT_EQ(next.failure(), "");
}

}  // namespace
