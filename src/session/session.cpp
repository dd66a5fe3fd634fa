#include "session/session.hpp"

#include <chrono>
#include <optional>
#include <stdexcept>
#include <utility>

#include "app/files/file_io.hpp"
#include "app/recorder/recording_session.hpp"
#include "app/recorder/recording_writer.hpp"
#include "core/run_game.hpp"
#include "frontend/live/machine_clocks.hpp"
#include "machine/machine.hpp"
#include "session/fiber.hpp"
#include "session/step_driver.hpp"
#include "text/sjis.hpp"

namespace zorka::session {

std::string_view phase_name(Phase phase) {
  switch (phase) {
    case Phase::title: return "title";
    case Phase::prologue: return "prologue";
    case Phase::maze: return "maze";
    case Phase::battle: return "battle";
    case Phase::ended: return "ended";
  }
  return "?";
}

std::string_view outcome_name(Outcome outcome) {
  switch (outcome) {
    case Outcome::none: return "none";
    case Outcome::victory: return "victory";
    case Outcome::death: return "death";
  }
  return "?";
}

std::string_view wait_name(Wait wait) {
  switch (wait) {
    case Wait::read: return "read";
    case Wait::prompt: return "prompt";
    case Wait::end: return "end";
  }
  return "?";
}

struct Session::State {
  explicit State(const Options& given)
      : options(given),
        run(machine, driver, text_set(given.language == Language::en ? zorka::Language::en : zorka::Language::ja)),
        fiber([this] { play(); }) {
    // The clock's low 8 bits pick the maze, as in live play.
    machine.clock.seconds = options.seed;
    if (!options.record_path.empty()) {
      writer.emplace(options.record_path);
      recorder.emplace(run.game, *writer, options.seed);
    }
    // Every key the game takes is kept; a recording, if any, hears of it too.
    run.game.lib.on_key_taken = [this, record = std::move(run.game.lib.on_key_taken)](std::uint8_t key) {
      keys.push_back(static_cast<char>(key));
      if (record) record(key);
    };
    driver.on_wait = [this](machine::WaitFor what) {
      // The first key read after the player is made is the maze's: the
      // player is made when the title's entry ends, and the prologue that
      // follows has only prompts.
      if (what == machine::WaitFor::key && run.game.player.hp_max != 0) maze_reached = true;
      wait = what == machine::WaitFor::key ? Wait::read : Wait::prompt;
      fiber.suspend();
      return !stopping;
    };
    advance();
  }

  State(const State&) = delete;
  State& operator=(const State&) = delete;

  ~State() {
    if (fiber.finished()) return;
    // Unwinds the game's frames: the driver ends its input at the wait.
    stopping = true;
    try {
      fiber.resume();
    } catch (...) {  // NOLINT(bugprone-empty-catch): a destructor must not throw; the game is gone either way
    }
  }

  // The fiber's body: the whole game, then its recording's last line.
  void play() {
    status = run.run();
    wait = Wait::end;
    if (recorder) {
      if (run.ended()) {
        recorder->game_ended();
      } else {
        writer->interrupted();
      }
      recorder.reset();
      writer->sync();
      if (!writer->failure().empty()) throw app::FileError(writer->failure());
    }
  }

  // Runs the game to its next wait and takes in what it left on the screen.
  void advance() {
    try {
      fiber.resume();
    } catch (...) {
      // The game itself failed (out of memory, a recording that could not
      // be written): it is over, and says so.
      wait = Wait::end;
      throw;
    }
    const std::uint64_t rung = machine.screen.bells();
    bells = static_cast<std::uint32_t>(rung - bells_seen);
    bells_seen = rung;
  }

  Options options;
  machine::Machine machine;
  StepDriver driver;
  GameRun run;
  std::optional<app::RecordingWriter> writer;
  std::optional<app::RecordingSession> recorder;
  Fiber fiber;
  std::string keys;
  Wait wait = Wait::read;
  bool maze_reached = false;
  bool stopping = false;
  int status = 0;
  std::uint64_t steps = 0;
  std::uint64_t bells_seen = 0;
  std::uint32_t bells = 0;
};

Session::Session(const Options& options) : state_(std::make_unique<State>(options)) {}
Session::Session(Session&&) noexcept = default;
Session& Session::operator=(Session&&) noexcept = default;
Session::~Session() = default;

void Session::step(std::uint8_t key) {
  if (state_->wait == Wait::end) throw std::logic_error("the game has ended");
  state_->driver.key = key;
  ++state_->steps;
  state_->advance();
}

bool Session::ended() const { return state_->wait == Wait::end; }
Wait Session::waiting() const { return state_->wait; }

// The screen's own cells: the session's words are the machine's.
static_assert(machine::packed_cell::kBlank == (7U << 24 | ' '), "a blank cell is a space in colour 7, plain");
static_assert(machine::kColumns == kColumns && machine::kRows == kRows);
const CellWord* Session::cells() const { return state_->machine.screen.cells().cell_words()[0].data(); }

Cursor Session::cursor() const {
  const machine::TextScreen& screen = state_->machine.screen;
  return Cursor{static_cast<std::int16_t>(screen.cursor_column()), static_cast<std::int16_t>(screen.cursor_row()),
                screen.cursor_visible()};
}

std::uint32_t Session::bells() const { return state_->bells; }

Phase Session::phase() const {
  const Game& game = state_->run.game;
  if (state_->wait == Wait::end) return Phase::ended;
  if (game.player.hp_max == 0) return Phase::title;  // the player is made when the title's entry is done
  if (!state_->maze_reached) return Phase::prologue;
  return game.monster.kind != 0 ? Phase::battle : Phase::maze;
}

Outcome Session::outcome() const {
  const PlayerState& player = state_->run.game.player;
  if (player.level == 100) return Outcome::victory;
  if (player.hp_max != 0 && player.hp <= 0) return Outcome::death;
  return Outcome::none;
}

Summary Session::summary() const {
  const Game& game = state_->run.game;
  const PlayerState& p = game.player;
  Summary s;
  s.phase = phase();
  s.outcome = outcome();
  s.wait = state_->wait;
  s.seed = state_->options.seed;
  s.steps = state_->steps;
  s.hp = p.hp;
  s.hp_max = p.hp_max;
  s.attack = p.attack;
  s.defend = p.defend;
  s.iq = p.iq;
  s.level = p.level;
  s.exp = p.exp;
  s.intellect = p.intellect;
  s.stamina = p.stamina;
  s.fortune = p.fortune;
  s.x = p.pos_x;
  s.y = p.pos_y;
  s.potions = p.potion;
  s.weapon = p.weapon;
  s.armor = p.armor;
  s.doping = p.has_item[ITEM_DOPING] != 0;
  s.scouter = p.has_item[ITEM_SCOUTER] != 0;
  s.charm = p.has_item[ITEM_CHARM] != 0;
  s.monster = game.monster.kind;
  s.monster_hp = game.monster.hp;
  s.monster_hp_max = game.monster.hp_max;
  return s;
}

namespace {
std::string table_name(const auto& table, std::int16_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= table.size()) return {};
  return sjis::to_utf8(table[static_cast<std::size_t>(index)]);
}
}  // namespace

std::string Session::weapon_name() const {
  return table_name(state_->run.game.weapon_name, state_->run.game.player.weapon);
}
std::string Session::armor_name() const {
  return table_name(state_->run.game.armor_name, state_->run.game.player.armor);
}
std::string Session::screen_text() const { return state_->machine.screen.text(); }
const std::string& Session::keys_taken() const { return state_->keys; }
int Session::exit_status() const { return state_->status; }

}  // namespace zorka::session
