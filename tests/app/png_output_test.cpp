// --png: the final screen of a headless run as a PNG picture, the same
// pixels as the renderer draws from the run's console stream.
#include <png.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "frontend/shared/pixel_screen.hpp"
#include "machine/exit_status.hpp"
#include "machine/text_screen.hpp"
#include "support/run_binary.hpp"

using namespace zorka::testing;

namespace {

// Runs the real program on prepared keys and compares the pictures it writes, pixel by pixel, with
// what they should show. A test writes a key file into its temporary folder, starts the program,
// then decodes the PNG into plain RGB bytes. The expected pixels come from drawing the console
// stream of the same run, or from the picture of a second run that must look the same. Other tests
// check that bad uses end with the usage status. Each test is skipped when no program path is set.
struct Decoded {
  bool ok = false;
  unsigned width = 0;
  unsigned height = 0;
  std::vector<std::uint8_t> rgb;
};

// Turns PNG bytes into RGB through libpng's simplified interface. If the header cannot be read,
// the result has ok false, no size and no pixels.
Decoded decode_png(const std::string& bytes) {
  Decoded out;
  png_image image{};
  // libpng wants the structure zeroed and its version set before the first call.
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) return out;
  // The format must be set before the size is computed, as it decides the bytes per pixel: at
  // three each, 640 by 400 needs 768000 bytes.
  image.format = PNG_FORMAT_RGB;
  out.width = image.width;
  out.height = image.height;
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  // A stride of 0 means rows packed without gaps. The buffer has its full size even when this
  // fails, so callers must look at ok before the pixels.
  out.ok = png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
  return out;
}

// What the renderer draws from a console stream, blink in its visible phase
// unless told otherwise.
std::vector<std::uint8_t> rendered(const std::string& stream,
                                   zorka::shared::BlinkPhase phase = zorka::shared::BlinkPhase::shown) {
  zorka::machine::TextScreen screen;
  screen.write(stream);
  return zorka::shared::to_rgb(zorka::shared::render_screen(screen, phase));
}

class PngOutput : public ::testing::Test {
 protected:
  // A skip in SetUp() keeps the test body from running.
  void SetUp() override {
    if (zorka::testing::binary_path().empty()) GTEST_SKIP() << "ZORKA_BINARY is not set";
  }
  [[nodiscard]] std::string path(const std::string& name) const { return dir_.file(name); }
  // GoogleTest builds a new fixture for each test, so no test sees the files of another.
  zorka::testing::TempDir dir_;
};

TEST_F(PngOutput, TheFinalScreenIsTheRenderersPicture) {
  // The title with abilities 4, 4, 5, then the prologue's first page.
  const std::string keys = path("title.keys");
  write_file(keys, "445 ");
  const std::string png = path("title.png");
  const std::string stream = path("title.stream");
  // Picture and stream come from one run, so any difference between them lies in the drawing and
  // not in the game.
  const RunResult r = run_zorka({"--headless", "--seed", "42", "--keys", keys, "--png", png, "--stream", stream});
  EXPECT_EQ(r.status, zorka::kExitKeysRanOut);
  EXPECT_EQ(r.err, "");
  const Decoded picture = decode_png(slurp(png));
  ASSERT_TRUE(picture.ok);
  EXPECT_EQ(picture.width, 640U);
  EXPECT_EQ(picture.height, 400U);
  const std::vector<std::uint8_t> expected = rendered(slurp(stream));
  EXPECT_EQ(picture.rgb, expected);
  // Two blank pictures would also be equal; at least one full-strength colour byte shows that
  // something was drawn.
  EXPECT_NE(std::count(expected.begin(), expected.end(), 0xFF), 0) << "the screen is not blank";
}

TEST_F(PngOutput, DashWritesThePictureToStandardOutputAlone) {
  const std::string keys = path("stdout.keys");
  write_file(keys, "454");
  const std::string png = path("stdout.png");
  const RunResult to_file = run_zorka({"--headless", "--seed", "42", "--keys", keys, "--png", png});
  // Same seed and same keys as the run above, so only the destination differs and the pixels must
  // agree.
  const RunResult to_stdout = run_zorka({"--headless", "--seed", "42", "--keys", keys, "--png", "-"});
  EXPECT_EQ(to_stdout.status, zorka::kExitKeysRanOut);
  EXPECT_EQ(to_stdout.err, "");
  const Decoded a = decode_png(slurp(png));
  const Decoded b = decode_png(to_stdout.out);
  ASSERT_TRUE(a.ok && b.ok);
  EXPECT_EQ(a.rgb, b.rgb);
  // Both options would also write to standard output, which the picture needs for itself. The line
  // must be refused with nothing printed.
  for (const std::vector<std::string>& shared_stdout :
       {std::vector<std::string>{"--screen"}, std::vector<std::string>{"--stream", "-"}}) {
    std::vector<std::string> args = {"--headless", "--seed", "42", "--keys", keys, "--png", "-"};
    args.insert(args.end(), shared_stdout.begin(), shared_stdout.end());
    const RunResult r = run_zorka(args);
    EXPECT_EQ(r.status, zorka::kExitUsage) << ::testing::PrintToString(args);
    EXPECT_EQ(r.out, "") << ::testing::PrintToString(args);
  }
}

TEST_F(PngOutput, BlinkingTextIsInItsVisiblePhase) {
  // A whole game: its farewell writes its last line blinking.
  const std::string keys = path("whole.keys");
  write_file(keys, zorka::testing::whole_game_keys());
  const std::string png = path("farewell.png");
  const std::string stream = path("farewell.stream");
  const RunResult r = run_zorka({"--headless", "--seed", "5", "--keys", keys, "--png", png, "--stream", stream});
  // These keys play the game to its end, so the status is success and not the one for keys that
  // ran out.
  ASSERT_EQ(r.status, zorka::kExitSuccess) << r.err;
  const Decoded picture = decode_png(slurp(png));
  ASSERT_TRUE(picture.ok);
  EXPECT_EQ(picture.rgb, rendered(slurp(stream), zorka::shared::BlinkPhase::shown));
  // Proves that the screen does hold blinking text; without any, both phases would look alike and
  // the check above would say nothing about the phase.
  EXPECT_NE(picture.rgb, rendered(slurp(stream), zorka::shared::BlinkPhase::hidden));
}

TEST_F(PngOutput, AReplayEndsInThePictureOfTheGameItRecorded) {
  const std::string keys = path("replay.keys");
  write_file(keys, "904 \r\r66");
  const std::string recording = path("game.zrk");
  const std::string played = path("played.png");
  const std::string replayed = path("replayed.png");
  const RunResult record =
      run_zorka({"--headless", "--seed", "17", "--keys", keys, "--record", recording, "--png", played});
  EXPECT_EQ(record.status, zorka::kExitKeysRanOut) << record.err;
  // Neither seed nor keys are given here, so the replay has to take both from the recording. It
  // also ends with the same status as the recorded run.
  const RunResult replay = run_zorka({"--headless", "--replay", recording, "--png", replayed});
  EXPECT_EQ(replay.status, zorka::kExitKeysRanOut) << replay.err;
  const Decoded a = decode_png(slurp(played));
  const Decoded b = decode_png(slurp(replayed));
  ASSERT_TRUE(a.ok && b.ok);
  EXPECT_EQ(a.rgb, b.rgb);
}

TEST_F(PngOutput, APictureThatCannotBeWrittenIsRefusedBeforeTheGame) {
  const std::string keys = path("refused.keys");
  write_file(keys, "");
  const std::string no_folder = path("no-such-dir") + "/out.png";
  const std::string folder = ::testing::TempDir();
  // One target lies in a folder that does not exist, the other is itself a folder.
  for (const std::string& target : {no_folder, folder}) {
    const RunResult r = run_zorka({"--headless", "--seed", "1", "--keys", keys, "--png", target, "--screen"});
    EXPECT_EQ(r.status, zorka::kExitUsage) << target;
    // rfind() with position 0 matches only at the start, so the message must open with the
    // program's name and the target.
    EXPECT_EQ(r.err.rfind("zorka: " + target + ": ", 0), 0U) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // With --screen a run would have printed its last screen, so empty output shows that no game
    // was played.
    EXPECT_EQ(r.out, "") << "the game ran although its picture had nowhere to go";
  }
}

TEST_F(PngOutput, PngGoesWithHeadlessRunsOnly) {
  const std::string png = path("usage.png");
  // The first three lines ask for a picture without --headless; the last has --headless but gives
  // --png no value.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--png", png},
                                               {"--seed", "3", "--png", png},
                                               {"--replay", png, "--asciicast", "-", "--png", png},
                                               {"--headless", "--seed", "3", "--png"}}) {
    const RunResult r = run_zorka(args);
    EXPECT_EQ(r.status, zorka::kExitUsage) << ::testing::PrintToString(args);
    EXPECT_EQ(r.err.rfind("zorka: ", 0), 0U) << r.err;
  }
  // Opening for reading never creates the file, so a null result means that none of the refused
  // lines left one behind.
  std::FILE* made = std::fopen(png.c_str(), "rb");
  EXPECT_EQ(made, nullptr) << "a refused command line wrote its picture";
  if (made != nullptr) std::fclose(made);
}

}  // namespace
