/*
 * Lists the files named by the options, then compares them pairwise and with standard output,
 * throwing at the first clash. Files that exist are matched by device and inode; two outputs are
 * also matched by resolved path, since a file not yet created has no inode. Nothing is opened or
 * created here, so the result holds only for the moment of the call.
 */
#include "app/files/run_files.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "app/files/file_io.hpp"
#include "app/files/shown_text.hpp"

namespace zorka::app {
namespace {

// Both numbers are needed: an inode number is unique only within its device.
struct Identity {
  dev_t device = 0;
  ino_t inode = 0;
  friend bool operator==(const Identity&, const Identity&) = default;
};

std::optional<Identity> identity_of(const std::string& path) {
  // stat follows symbolic links, so a link and its target give the same identity. Any failure, not
  // just a missing file, gives nullopt.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return Identity{info.st_dev, info.st_ino};
}

std::optional<Identity> identity_of_stdout() {
  struct stat info {};
  if (::fstat(STDOUT_FILENO, &info) != 0) return std::nullopt;
  // Only a file can be destroyed by writing to it; a terminal or a pipe cannot.
  if (!S_ISREG(info.st_mode)) return std::nullopt;
  return Identity{info.st_dev, info.st_ino};
}

// The path as the system resolves it, for outputs that do not exist yet.
std::string resolved(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
  return ec ? path : full.string();
}

}  // namespace

std::vector<FileUse> run_files(const Options& options) {
  std::vector<FileUse> files;
  const auto input = [&files](const char* option, const std::string& path) {
    if (!path.empty()) files.push_back({option, path, false, OutputKind::new_name});
  };
  const auto output = [&files](const char* option, const std::string& path, OutputKind kind) {
    if (!path.empty()) files.push_back({option, path, true, kind});
  };
  // Inputs come before outputs, and this order decides which option a message names first.
  input("--keys", options.keys_file);
  input("--replay", options.replay_file);
  output("--record", options.record_file, OutputKind::new_name);
  output("--stream", options.stream_file, OutputKind::replaceable);
  output("--png", options.png_file, OutputKind::replaceable);
  output("--asciicast", options.asciicast_file, OutputKind::new_name);
  return files;
}

void check_run_files(const std::vector<FileUse>& files, bool stdout_free, bool stdout_used) {
  const FileUse* on_stdout = nullptr;
  for (const FileUse& file : files) {
    // "-" is special for outputs only; an input of that name is checked below as an ordinary path.
    if (!file.output || file.path != "-") continue;
    if (!stdout_free) {
      throw UsageError(file.option + " -: standard output is the terminal the game is shown on; name a file");
    }
    if (on_stdout != nullptr) {
      throw UsageError(on_stdout->option + " and " + file.option + " cannot both write to standard output ('-')");
    }
    on_stdout = &file;
  }
  // Matters when the shell has redirected standard output to a file; it is looked up only if this
  // run writes there.
  const std::optional<Identity> stdout_file =
      (on_stdout != nullptr || stdout_used) ? identity_of_stdout() : std::nullopt;

  struct Known {
    const FileUse* use;
    std::optional<Identity> identity;
    std::string resolved;
  };
  std::vector<Known> known;
  for (const FileUse& file : files) {
    if (file.output && file.path == "-") continue;
    Known entry{&file, identity_of(file.path), file.output ? resolved(file.path) : std::string()};
    for (const Known& other : known) {
      if (!file.output && !other.use->output) continue;  // reading a file twice harms nothing
      // The first test keeps two missing files from matching, as two empty optionals compare
      // equal. With --record a and --png ./a, neither existing, the identities are empty but both
      // paths resolve to the same name, so they clash.
      const bool same = (entry.identity && entry.identity == other.identity) ||
                        (file.output && other.use->output && entry.resolved == other.resolved);
      if (!same) continue;
      // At least one of the two is an output here, so `written` is always one; `other_use` may be
      // an input or a second output.
      const FileUse& written = file.output ? file : *other.use;
      const FileUse& other_use = file.output ? *other.use : file;
      if (!other_use.output) {
        throw FileError(shown(written.path) + ": is the file given to " + other_use.option + "; " + written.option +
                        " would destroy it");
      }
      throw UsageError(other.use->option + " and " + file.option + " name the same file, " + shown(file.path));
    }
    if (stdout_file && entry.identity == stdout_file) {
      throw FileError(shown(file.path) + ": is also standard output; " +
                      (file.output ? file.option + " and standard output would overwrite each other"
                                   : "writing to it would destroy what " + file.option + " reads"));
    }
    known.push_back(std::move(entry));
  }
}

}  // namespace zorka::app
