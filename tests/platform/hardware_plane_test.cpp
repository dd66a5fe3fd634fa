/*
 * Saves and loads whole planes of memory as files and checks the bytes, the size and the answer, 1
 * for success and -1 for failure. A load copies only as many bytes as the file holds, and a save
 * writes over the start of an existing file without cutting it short. Paths go to the file system
 * as they stand, and an error while opening, reading or writing has to reach the caller. Each test
 * has its own scratch directory.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <iterator>
#include <vector>

#include "hardware_fixture.hpp"

namespace zorka::testing {
namespace {
using platform::HardwareServices;
using platform::kPlaneBytes;

using Plane = std::array<std::uint8_t, kPlaneBytes>;

// The bytes step by 7, so salt 3 gives 3, 10, 17 and so on. As 7 is odd, all 256 values come up
// before the pattern repeats, and another salt gives a plane that differs at every byte.
Plane pattern_plane(std::uint8_t salt) {
  Plane p{};
  for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint8_t>((i * 7 + salt) & 0xFF);
  return p;
}

// Binary mode keeps the bytes as they are.
void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PlaneFiles, SaveThenLoadGivesTheSameBytes) {
  TempDir dir;
  const std::string path = dir.file("plane.bin");
  Plane saved = pattern_plane(3);
  // The umask decides the mode of a new file and belongs to the whole process. It is fixed for the
  // save alone and put back before the ASSERT below, which could leave the test early. 0666
  // without the bits of 022 is 0644.
  const mode_t old_mask = ::umask(022);
  const std::int16_t result = HardwareServices::save_plane(saved, path);
  ::umask(old_mask);
  ASSERT_EQ(result, 1);
  EXPECT_EQ(std::filesystem::file_size(path), kPlaneBytes);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644U) << "an ordinary writable file, 0666 less the umask";

  // The target starts as zeros, so equality can come only from the load.
  Plane loaded{};
  EXPECT_EQ(HardwareServices::load_plane(loaded, path), 1);
  EXPECT_EQ(loaded, saved);
}

TEST(PlaneFiles, LoadOfAMissingFileLeavesMemoryAsItWas) {
  TempDir dir;
  Plane memory = pattern_plane(9);
  const Plane before = memory;
  EXPECT_EQ(HardwareServices::load_plane(memory, dir.file("absent.bin")), -1);
  EXPECT_EQ(memory, before);
}

TEST(PlaneFiles, AShortFileFillsOnlyWhatItHolds) {
  TempDir dir;
  const std::string path = dir.file("short.bin");
  // 10,000 bytes: one whole block, part of the second, nothing for the rest.
  std::vector<std::uint8_t> bytes(10'000, 0xAB);
  write_file(path, bytes);
  Plane memory = pattern_plane(1);
  const Plane before = memory;
  // A file that ends early still counts as success.
  EXPECT_EQ(HardwareServices::load_plane(memory, path), 1);
  for (std::size_t i = 0; i < kPlaneBytes; ++i) {
    // Bytes 0 to 9,999 come from the file; from 10,000 on the old pattern must still be there.
    ASSERT_EQ(memory[i], i < bytes.size() ? 0xAB : before[i]) << "byte " << i;
  }
}

TEST(PlaneFiles, SaveOverALongerFileKeepsItsTail) {
  TempDir dir;
  const std::string path = dir.file("long.bin");
  write_file(path, std::vector<std::uint8_t>(40'000, 0x5A));
  Plane plane = pattern_plane(4);
  ASSERT_EQ(HardwareServices::save_plane(plane, path), 1);
  const std::vector<std::uint8_t> after = read_file(path);
  ASSERT_EQ(after.size(), 40'000U);
  EXPECT_TRUE(std::equal(plane.begin(), plane.end(), after.begin()));
  // Everything past the plane's length must still be the old filler, which a save that truncated
  // the file would have lost.
  EXPECT_TRUE(std::all_of(after.begin() + kPlaneBytes, after.end(), [](std::uint8_t b) { return b == 0x5A; }));
}

TEST(PlaneFiles, PathsAreTakenLiterally) {
  TempDir dir;
  // If this name went through a shell, the part in brackets would run and create a file named x.
  // Both the scratch directory and the current one are checked for it.
  const std::string odd = dir.file("a b;$(touch x)*.bin");
  Plane plane = pattern_plane(2);
  ASSERT_EQ(HardwareServices::save_plane(plane, odd), 1);
  EXPECT_TRUE(std::filesystem::exists(odd));
  EXPECT_FALSE(std::filesystem::exists(dir.file("x")));
  EXPECT_FALSE(std::filesystem::exists("x"));

  EXPECT_EQ(HardwareServices::save_plane(plane, ""), -1);
  // The zero byte would end a C string early, so opening this path would touch a file called
  // "evil"; such a path is refused instead.
  EXPECT_EQ(HardwareServices::save_plane(plane, std::string_view("evil\0.bin", 9)), -1);
  EXPECT_EQ(HardwareServices::load_plane(plane, std::string_view("a\0b", 3)), -1);
}

TEST(PlaneFiles, FilesThatCannotBeOpenedGiveMinusOne) {
  TempDir dir;
  const std::string regular = dir.file("regular");
  write_file(regular, {1, 2, 3});
  Plane plane = pattern_plane(5);
  // These fail for every user, root included.
  EXPECT_EQ(HardwareServices::save_plane(plane, regular + "/plane.bin"), -1) << "parent is a regular file";
  EXPECT_EQ(HardwareServices::save_plane(plane, dir.path().string()), -1) << "a directory";
  EXPECT_EQ(HardwareServices::save_plane(plane, dir.file("missing/plane.bin")), -1) << "no such directory";
  // The failed save below a regular file must not have altered that file.
  EXPECT_EQ(read_file(regular), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(PlaneFiles, SaveIntoAReadOnlyDirectoryGivesMinusOne) {
  if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
  TempDir dir;
  // Without the write bit no new file can be made in the directory, though it can still be read
  // and searched.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  Plane plane = pattern_plane(6);
  EXPECT_EQ(HardwareServices::save_plane(plane, dir.file("plane.bin")), -1);
  EXPECT_FALSE(std::filesystem::exists(dir.file("plane.bin")));
}

// The transfers are checked: a read that fails or a write that stores less
// is not reported as success.
TEST(PlaneFiles, FailedTransfersAreReported) {
  TempDir dir;
  Plane plane = pattern_plane(7);
  // On POSIX systems a directory can be opened for reading but not read as bytes, so the error
  // shows up only at the read.
  EXPECT_EQ(HardwareServices::load_plane(plane, dir.path().string()), -1) << "reading a directory fails";
  // This device accepts the open and fails each write for lack of space. Not every system has it,
  // so the check runs only where it exists.
  if (std::filesystem::exists("/dev/full")) {
    EXPECT_EQ(HardwareServices::save_plane(plane, "/dev/full"), -1) << "a device with no space left";
  }
}

}  // namespace
}  // namespace zorka::testing
