#include "app/files/output_file.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "app/files/file_io.hpp"
#include "app/files/shown_text.hpp"

namespace zorka::app {
namespace {

std::string exists_message(const std::string& path) {
  return shown(path) + ": the file exists; not overwriting it (choose another name)";
}

mode_t creation_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// A temporary name beside `path`, in the same directory so that it can be
// renamed onto it: ".NAME.zorka-XXXXXX".
std::string temporary_pattern(const std::string& path) {
  const std::filesystem::path target(path);
  return (target.parent_path() / ("." + target.filename().string() + ".zorka-XXXXXX")).string();
}

// The temporary files of the exports in progress, for a signal that ends the
// run to take along: an interrupted export leaves nothing behind.
std::array<std::atomic<char*>, 8> g_temporaries{};

void on_ending_signal(int sig) {
  for (auto& slot : g_temporaries) {
    if (char* path = slot.load()) ::unlink(path);
  }
  std::signal(sig, SIG_DFL);
  ::raise(sig);
}

void take_ending_signals() {
  static bool taken = false;
  if (taken) return;
  taken = true;
  for (const int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU}) {
    struct sigaction previous {};
    // Signals that were set to be ignored, or that someone else takes, stay so.
    if (::sigaction(sig, nullptr, &previous) != 0 || previous.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = on_ending_signal;
    sigemptyset(&action.sa_mask);
    ::sigaction(sig, &action, nullptr);
  }
}

void keep_temporary(const std::string& path) {
  take_ending_signals();
  for (auto& slot : g_temporaries) {
    char* expected = nullptr;
    char* copy = ::strdup(path.c_str());
    if (copy != nullptr && slot.compare_exchange_strong(expected, copy)) return;
    std::free(copy);
  }
}

void forget_temporary(const std::string& path) {
  for (auto& slot : g_temporaries) {
    char* held = slot.load();
    if (held != nullptr && path == held && slot.compare_exchange_strong(held, nullptr)) {
      std::free(held);
      return;
    }
  }
}

// A journal is written by one zorka at a time. A file system that cannot
// lock at all is let be: the lock guards against a mistake, not an enemy.
void lock_journal(int fd, const std::string& path) {
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) {
      ::close(fd);
      throw FileError(shown(path) + ": the game is being recorded by another running zorka");
    }
    return;
  }
}

}  // namespace

void check_new_name(const std::string& path) {
  if (path == "-") return;
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0) throw FileError(exists_message(path));
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  const std::string where = folder.empty() ? "." : folder.string();
  if (::access(where.c_str(), W_OK | X_OK) != 0) {
    throw FileError(shown(path) + ": cannot create: " + std::strerror(errno));
  }
}

OutputFile::OutputFile(std::string path, OutputKind kind, OutputMode mode) : path_(std::move(path)), kind_(kind) {
  if (path_ == "-") {
    fd_ = STDOUT_FILENO;
    owned_ = false;
    return;
  }
  struct stat link {};
  const bool exists = ::lstat(path_.c_str(), &link) == 0;
  if (mode == OutputMode::append) {
    if (!exists) throw FileError(shown(path_) + ": " + std::strerror(errno));
    if (S_ISLNK(link.st_mode)) {
      throw FileError(shown(path_) + ": is a symbolic link; not writing through it (name the file itself)");
    }
    if (!S_ISREG(link.st_mode)) throw FileError(shown(path_) + ": not an ordinary file");
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0) throw FileError(shown(path_) + ": cannot open: " + std::strerror(errno));
    lock_journal(fd_, path_);
    // Where the first write begins, so that a failed one is taken back to
    // here and no further.
    ::lseek(fd_, 0, SEEK_END);
    return;
  }
  if (exists && kind_ == OutputKind::new_name) throw FileError(exists_message(path_));
  if (exists) {
    struct stat target {};
    if (::stat(path_.c_str(), &target) != 0) throw FileError(shown(path_) + ": " + std::strerror(errno));
    if (S_ISDIR(target.st_mode)) throw FileError(shown(path_) + ": is a directory");
    if (S_ISCHR(target.st_mode) || S_ISFIFO(target.st_mode) || S_ISSOCK(target.st_mode)) {
      // A device or a pipe: written in place, as it goes.
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd_ < 0) throw FileError(shown(path_) + ": cannot open: " + std::strerror(errno));
      return;
    }
    if (S_ISLNK(link.st_mode)) {
      throw FileError(shown(path_) + ": is a symbolic link; not writing through it (name the file itself)");
    }
    if (!S_ISREG(target.st_mode)) throw FileError(shown(path_) + ": not an ordinary file; not replacing it");
    mode_ = target.st_mode & 07777;  // the file that is replaced keeps its permissions
  }
  if (mode == OutputMode::journal) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno == EEXIST) throw FileError(exists_message(path_));
    if (fd_ < 0) throw FileError(shown(path_) + ": cannot create: " + std::strerror(errno));
    lock_journal(fd_, path_);
    return;
  }
  std::string pattern = temporary_pattern(path_);
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) throw FileError(shown(path_) + ": cannot create: " + std::strerror(errno));
  temporary_ = name.data();
  keep_temporary(temporary_);
}

OutputFile::~OutputFile() {
  if (owned_ && fd_ >= 0) ::close(fd_);
  remove_temporary();
}

void OutputFile::remove_temporary() {
  if (temporary_.empty()) return;
  ::unlink(temporary_.c_str());
  forget_temporary(temporary_);
  temporary_.clear();
}

void OutputFile::fail(const std::string& what, int error) {
  if (failure_.empty()) {
    failure_ =
        (to_stdout() ? std::string("standard output") : shown(path_)) + ": " + what + ": " + std::strerror(error);
  }
}

void OutputFile::write(std::string_view bytes) {
  if (!failure_.empty() || fd_ < 0) return;
  // Where this write began, so that a journal can take back half a write.
  const off_t start = temporary_.empty() && owned_ ? ::lseek(fd_, 0, SEEK_CUR) : -1;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : EIO;
      if (done > 0 && start >= 0) {
        [[maybe_unused]] const int undone = ::ftruncate(fd_, start);
      }
      fail("cannot write", error);
      return;
    }
    done += static_cast<std::size_t>(n);
  }
}

void OutputFile::sync() {
  if (owned_ && fd_ >= 0 && temporary_.empty() && ::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) {
    fail("cannot save", errno);
  }
}

bool OutputFile::commit() {
  if (committed_) return failure_.empty();
  committed_ = true;
  if (temporary_.empty()) {
    sync();
    return failure_.empty();
  }
  if (failure_.empty() && ::fchmod(fd_, mode_ != 0 ? mode_ : creation_mode()) != 0) fail("cannot set its mode", errno);
  if (failure_.empty() && ::fsync(fd_) != 0) fail("cannot save", errno);
  if (failure_.empty() && ::close(fd_) != 0) fail("cannot save", errno);
  fd_ = -1;
  if (failure_.empty()) {
    if (kind_ == OutputKind::replaceable) {
      if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
        fail("cannot put it in place", errno);
      } else {
        forget_temporary(temporary_);
        temporary_.clear();
      }
    } else if (::link(temporary_.c_str(), path_.c_str()) != 0) {
      // A hard link refuses a name that appeared meanwhile; where the file
      // system has no hard links, a last look must do.
      const int error = errno;
      struct stat ignored {};
      if (error == EEXIST || ::lstat(path_.c_str(), &ignored) == 0) {
        failure_ = exists_message(path_);
      } else if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
        fail("cannot put it in place", errno);
      } else {
        forget_temporary(temporary_);
        temporary_.clear();
      }
    }
  }
  remove_temporary();
  return failure_.empty();
}

}  // namespace zorka::app
