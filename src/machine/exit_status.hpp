// The exit statuses of zorka: one list for the program, its frontends, the
// drivers that end a game early, and the tests that run them.
#pragma once

namespace zorka {

enum ExitStatus : int {
  kExitSuccess = 0,          // the game ended (the farewell ran), a replay was stopped, --help, --version, --maze
  kExitUsage = 2,            // a usage error, an unreadable or malformed file, no terminal
  kExitKeysRanOut = 3,       // a headless key script or a recording ran out before the game ended
  kExitReplayMismatch = 4,   // a replay's checkpoints disagree with the game
  kExitHangUp = 128 + 1,     // the user's side went away: the terminal hung up, its input ended, the window closed
  kExitPowerOff = 128 + 15,  // the power switch (CTRL+Q in a terminal): as after SIGTERM
};

// The status after the termination signal `signal`, as a shell reports it.
constexpr int exit_after_signal(int signal) { return 128 + signal; }

}  // namespace zorka
