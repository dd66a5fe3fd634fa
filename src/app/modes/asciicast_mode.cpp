// --replay FILE --asciicast OUT: the export, kept only when the replay went as recorded.
#include "app/modes/modes.hpp"

#include "app/asciicast/asciicast_export.hpp"
#include "app/files/file_io.hpp"
#include "app/files/output_file.hpp"
#include "app/files/shown_text.hpp"
#include "app/files/standard_output.hpp"
#include "app/recording/recording_file.hpp"
#include "machine/exit_status.hpp"

namespace zorka::app {

int run_asciicast_mode(const Options& options) {
  const Recording recording = load_recording(options.replay_file);
  // Written beside its name and moved into place only once the replay has
  // gone as recorded: a cast of a replay that disagreed is not kept.
  OutputFile out(options.asciicast_file, OutputKind::new_name);
  ReplayPace pace;
  pace.speed = options.speed;
  const AsciicastResult result = recording_to_asciicast(recording, pace, options.language);
  if (result.desync) {
    write_error(recording_message(options.replay_file, *result.desync));
    return result.status;
  }
  out.write(result.cast);
  if (!out.commit()) throw FileError(out.failure());
  if (result.status == kExitKeysRanOut) {
    // The cast is whole, but of a game that the recording does not finish.
    write_error(recording.cut
                    ? cut_message(options.replay_file, recording, recording.keys.size())
                    : shown(options.replay_file) + ": the game was interrupted, so the cast ends before the game does");
  }
  return result.status;
}

}  // namespace zorka::app
