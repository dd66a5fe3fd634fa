// Runs the built zorka (env ZORKA_BINARY), or a shell command that uses it,
// with stdin from /dev/null, and collects its exit status, stdout and stderr.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/files.hpp"
#include "support/game_keys.hpp"

namespace zorka::testing {

struct RunResult {
  int status = -1;  // exit status, or -1 when it did not exit normally
  std::string out;
  std::string err;
};

inline std::string binary_path() {
  const char* path = std::getenv("ZORKA_BINARY");
  return path == nullptr ? std::string() : std::string(path);
}

// Runs the program argv[0] with these arguments.
inline RunResult run_program(const std::vector<std::string>& args) {
  const TempDir outputs;
  const std::string out_path = outputs.file("stdout");
  const std::string err_path = outputs.file("stderr");
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  RunResult result;
  pid_t pid = 0;
  if (!args.empty() && posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    int wstatus = 0;
    if (waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus)) result.status = WEXITSTATUS(wstatus);
  }
  posix_spawn_file_actions_destroy(&actions);
  result.out = slurp(out_path);
  result.err = slurp(err_path);
  return result;
}

// Runs zorka with these arguments; nothing runs when ZORKA_BINARY is not set.
inline RunResult run_zorka(const std::vector<std::string>& args) {
  const std::string binary = binary_path();
  if (binary.empty()) return {};
  std::vector<std::string> argv{binary};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_program(argv);
}

// Runs zorka with the arguments written out in one string, split at blanks.
inline RunResult run_zorka_line(const std::string& args) {
  std::vector<std::string> words;
  std::istringstream in(args);
  for (std::string word; in >> word;) words.push_back(word);
  return run_zorka(words);
}

// Runs a shell command in `dir`, with @Z standing for the binary; stdout and
// stderr are caught unless the command sends them elsewhere.
inline RunResult run_shell(std::string command, const TempDir& dir) {
  const std::string binary = binary_path();
  if (binary.empty()) return {};
  for (std::size_t at; (at = command.find("@Z")) != std::string::npos;) command.replace(at, 2, binary);
  return run_program({"/bin/sh", "-c", "cd '" + dir.file("") + "' && { " + command + " ; }"});
}

}  // namespace zorka::testing
