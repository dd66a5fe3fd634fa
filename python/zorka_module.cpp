// zorka._zorka: the game's sessions for Python, in the shape of Gymnasium's
// environments. The observations are NumPy arrays over the session's own
// buffers (no copy); one Env steps one game, a VectorEnv steps many on a
// pool of threads with the interpreter's lock let go.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

#include "session/session.hpp"
#include "step_pool.hpp"

namespace py = pybind11;
namespace zs = zorka::session;

namespace {

// The small set of keys the game understands, in action order.
constexpr std::string_view kKeys = " \r0123456789PUYN";
constexpr int kCells = zs::kColumns * zs::kRows;

zs::Language language_of(const std::string& code) {
  if (code == "ja") return zs::Language::ja;
  if (code == "en") return zs::Language::en;
  throw py::value_error("lang must be \"ja\" or \"en\", not \"" + code + "\"");
}

std::uint8_t seed_of(long long seed) {
  if (seed < 0 || seed > 255) {
    throw py::value_error("seed must be 0..255 (it picks the maze), not " + std::to_string(seed));
  }
  return static_cast<std::uint8_t>(seed);
}

// The key of an action index, checked.
std::uint8_t key_of_index(long long index) {
  if (index < 0 || index >= static_cast<long long>(kKeys.size())) {
    throw py::value_error("action " + std::to_string(index) + " is not in 0.." + std::to_string(kKeys.size() - 1) +
                          " (give bytes for a raw key)");
  }
  return static_cast<std::uint8_t>(kKeys[static_cast<std::size_t>(index)]);
}

// An action: an index into the key set, or one raw key byte (bytes or str).
std::uint8_t key_of(const py::handle& action) {
  if (py::isinstance<py::bytes>(action)) {
    const std::string bytes = action.cast<std::string>();
    if (bytes.size() != 1) throw py::value_error("a raw key is one byte, not " + std::to_string(bytes.size()));
    return static_cast<std::uint8_t>(bytes[0]);
  }
  if (py::isinstance<py::str>(action)) {
    const std::string text = action.cast<std::string>();
    if (text.size() != 1) throw py::value_error("a raw key is one ASCII character");
    return static_cast<std::uint8_t>(text[0]);
  }
  if (PyIndex_Check(action.ptr()) == 0) {
    throw py::type_error("an action is a key index (an int) or a raw key (bytes), not " +
                         py::str(py::type::of(action)).cast<std::string>());
  }
  return key_of_index(py::int_(py::reinterpret_borrow<py::object>(action)).cast<long long>());
}

// A step of many keys: a list or tuple of actions, or an array of indices
// (not bytes or str, which are one raw key, nor an array of no dimension,
// which is one index, as a policy's argmax may give it).
bool is_key_sequence(const py::handle& action) {
  if (py::isinstance<py::array>(action)) return py::reinterpret_borrow<py::array>(action).ndim() != 0;
  return py::isinstance<py::list>(action) || py::isinstance<py::tuple>(action);
}

// An integer array of action indices as C-ordered int64 (converted when it
// holds another integer type); anything else is refused.
py::array_t<std::int64_t, py::array::c_style> indices_of(const py::handle& actions) {
  const auto array = py::reinterpret_borrow<py::array>(actions);
  const char kind = array.dtype().kind();
  if (kind != 'i' && kind != 'u') throw py::value_error("an array of actions must hold integers");
  return py::array_t<std::int64_t, py::array::c_style | py::array::forcecast>::ensure(actions);
}

void keys_of_sequence(const py::handle& actions, std::vector<std::uint8_t>& keys) {
  keys.clear();
  if (py::isinstance<py::array>(actions)) {
    const auto indices = indices_of(actions);
    if (!indices || indices.ndim() != 1) throw py::value_error("an array of actions must be one-dimensional");
    const std::int64_t* data = indices.data();
    for (py::ssize_t i = 0; i < indices.shape(0); ++i) keys.push_back(key_of_index(data[i]));
    return;
  }
  for (const py::handle item : actions) keys.push_back(key_of(item));
}

// One game and the buffers its observation lives in.
struct alignas(64) Episode {
  explicit Episode(const zs::Options& options) : session(options) { refresh(); }
  void refresh() {
    const zs::Cursor c = session.cursor();
    cursor = {c.column, c.row, static_cast<std::int16_t>(c.visible)};
    bells = session.bells();
    outcome = session.outcome();
  }
  // The default reward: +1 for the step that wins, -1 for the one that
  // loses, else 0.
  double step(std::uint8_t key) {
    const zs::Outcome before = outcome;
    session.step(key);
    refresh();
    if (outcome == before) return 0.0;
    return outcome == zs::Outcome::victory ? 1.0 : outcome == zs::Outcome::death ? -1.0 : 0.0;
  }
  zs::Session session;
  std::array<std::int16_t, 3> cursor{};
  std::uint32_t bells = 0;
  zs::Outcome outcome = zs::Outcome::none;
};

// Names, made once: every info dict shares them.
struct Names {
  std::array<py::str, 5> phase{py::str("title"), py::str("prologue"), py::str("maze"), py::str("battle"),
                               py::str("ended")};
  std::array<py::str, 3> outcome{py::str("none"), py::str("victory"), py::str("death")};
  std::array<py::str, 3> wait{py::str("read"), py::str("prompt"), py::str("end")};
  py::str k_phase{"phase"}, k_outcome{"outcome"}, k_wait{"wait"}, k_steps{"steps"};
  py::str k_cells{"cells"}, k_cursor{"cursor"}, k_bells{"bells"}, k_keys{"keys"};
};
Names& names() {
  static Names* n = new Names();  // lives as long as the interpreter
  return *n;
}

py::dict info_of(const zs::Session& s) {
  Names& n = names();
  py::dict info;
  info[n.k_phase] = n.phase[static_cast<std::size_t>(s.phase())];
  info[n.k_outcome] = n.outcome[static_cast<std::size_t>(s.outcome())];
  info[n.k_wait] = n.wait[static_cast<std::size_t>(s.waiting())];
  return info;
}

py::dict summary_of(const zs::Session& session) {
  const zs::Summary s = session.summary();
  py::dict d;
  d["phase"] = std::string(zs::phase_name(s.phase));
  d["outcome"] = std::string(zs::outcome_name(s.outcome));
  d["wait"] = std::string(zs::wait_name(s.wait));
  d["seed"] = s.seed;
  d["steps"] = s.steps;
  d["hp"] = s.hp;
  d["hp_max"] = s.hp_max;
  d["attack"] = s.attack;
  d["defend"] = s.defend;
  d["iq"] = s.iq;
  d["level"] = s.level;
  d["exp"] = s.exp;
  d["intellect"] = s.intellect;
  d["stamina"] = s.stamina;
  d["fortune"] = s.fortune;
  d["x"] = s.x;
  d["y"] = s.y;
  d["potions"] = s.potions;
  d["weapon"] = s.weapon;
  d["weapon_name"] = session.weapon_name();
  d["armor"] = s.armor;
  d["armor_name"] = session.armor_name();
  d["doping"] = s.doping;
  d["scouter"] = s.scouter;
  d["charm"] = s.charm;
  d["monster"] = s.monster;
  d["monster_hp"] = s.monster_hp;
  d["monster_hp_max"] = s.monster_hp_max;
  return d;
}

// An array over memory that `owner` keeps alive.
template <class T>
py::array_t<T> view(std::vector<py::ssize_t> shape, const T* data, const std::shared_ptr<void>& owner) {
  auto* keep = new std::shared_ptr<void>(owner);
  py::capsule base(keep, [](void* p) { delete static_cast<std::shared_ptr<void>*>(p); });
  py::array_t<T> array(std::move(shape), data, base);
  // Read-only: the game writes these, the caller reads them.
  py::detail::array_proxy(array.ptr())->flags &= ~py::detail::npy_api::NPY_ARRAY_WRITEABLE_;
  return array;
}

// Picks the mazes of resets that name none: from the seed given at first,
// else from the system's entropy.
class SeedSource {
 public:
  explicit SeedSource(std::optional<long long> seed) {
    if (seed) {
      first_ = seed_of(*seed);
      generator_.seed(static_cast<std::uint32_t>(*seed));
    } else {
      generator_.seed(std::random_device{}());
    }
  }
  std::uint8_t next(std::optional<long long> asked) {
    if (asked) {
      first_.reset();
      return seed_of(*asked);
    }
    if (first_) return *std::exchange(first_, std::nullopt);
    return static_cast<std::uint8_t>(generator_() & 0xFF);
  }

 private:
  std::optional<std::uint8_t> first_;
  std::mt19937 generator_;
};

std::string record_path_of(const std::optional<py::dict>& options) {
  if (!options || !options->contains("record")) return {};
  return py::str((*options)["record"]).cast<std::string>();
}

class Env {
 public:
  Env(std::optional<long long> seed, const std::string& lang, std::optional<long long> max_steps, py::object reward)
      : seeds_(seed), language_(language_of(lang)), max_steps_(max_steps.value_or(0)), reward_(std::move(reward)) {
    if (max_steps && *max_steps < 1) throw py::value_error("max_steps must be at least 1");
  }

  py::tuple reset(std::optional<long long> seed, const std::optional<py::dict>& options) {
    zs::Options o;
    o.seed = seeds_.next(seed);
    o.language = language_;
    o.record_path = record_path_of(options);
    // The old game goes first, so that its recording is complete before a
    // new one may take the same name.
    episode_.reset();
    obs_ = py::dict();
    episode_ = std::make_shared<Episode>(o);
    const std::shared_ptr<void> owner = episode_;
    Names& n = names();
    obs_[n.k_cells] = view<std::uint32_t>({zs::kRows, zs::kColumns}, episode_->session.cells(), owner);
    obs_[n.k_cursor] = view<std::int16_t>({3}, episode_->cursor.data(), owner);
    obs_[n.k_bells] = view<std::uint32_t>({}, &episode_->bells, owner);
    steps_ = 0;
    return py::make_tuple(obs_, info_of(episode_->session));
  }

  // One action, or a sequence of them (a list, or a one-dimensional integer
  // array): the keys in turn, until the game ends or is cut off; the
  // observation after the last key taken, the rewards and bells summed, and
  // info["keys"] the number of keys used.
  py::tuple step(const py::handle& action) {
    Episode& e = episode();
    if (e.session.ended()) throw std::logic_error("the game has ended: call reset()");
    if (!is_key_sequence(action)) {
      const std::uint8_t key = key_of(action);
      double reward = e.step(key);
      (void)e.session.cells();  // the buffers the arrays show, brought up to date
      ++steps_;
      const bool terminated = e.session.ended();
      const bool truncated = !terminated && max_steps_ != 0 && steps_ >= max_steps_;
      py::dict info = info_of(e.session);
      if (!reward_.is_none()) reward = reward_(this_object(), info).cast<double>();
      return py::make_tuple(obs_, reward, terminated, truncated, std::move(info));
    }
    keys_of_sequence(action, keys_);
    if (keys_.empty()) throw py::value_error("a sequence of actions needs at least one");
    double reward = 0.0;
    std::uint32_t bells = 0;
    std::size_t used = 0;
    bool terminated = false;
    bool truncated = false;
    while (used < keys_.size() && !terminated && !truncated) {
      const double r = e.step(keys_[used++]);
      bells += e.bells;
      ++steps_;
      terminated = e.session.ended();
      truncated = !terminated && max_steps_ != 0 && steps_ >= max_steps_;
      if (reward_.is_none()) {
        reward += r;
      } else {
        (void)e.session.cells();
        reward += reward_(this_object(), info_of(e.session)).cast<double>();
      }
    }
    e.bells = bells;
    (void)e.session.cells();
    py::dict info = info_of(e.session);
    info[names().k_keys] = used;
    return py::make_tuple(obs_, reward, terminated, truncated, std::move(info));
  }

  Episode& episode() const {
    if (!episode_) throw std::logic_error("call reset() first");
    return *episode_;
  }
  py::object this_object() const { return py::cast(this, py::return_value_policy::reference); }

  SeedSource seeds_;
  zs::Language language_;
  long long max_steps_;
  py::object reward_;
  std::shared_ptr<Episode> episode_;
  py::dict obs_;
  long long steps_ = 0;
  std::vector<std::uint8_t> keys_;  // the keys of a step of many
};

// The cores this process may run on: those of its affinity mask (taskset)
// where the system has one, else all of the machine's.
std::size_t usable_cores() {
#if defined(__linux__)
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
  return std::max(1U, std::thread::hardware_concurrency());
}

// Threads besides the caller's: one a game, up to one a core the process
// may use (the caller counts as one).
std::size_t pool_threads(std::size_t games, std::optional<std::size_t> asked) {
  if (games < 1) throw py::value_error("a VectorEnv needs at least one game");
  if (asked) return *asked;
  const std::size_t participants = std::min(games, usable_cores());
  return participants - 1;
}

// What a game's step leaves besides its cells, and the game's own counts,
// on a cache line of its own: games are stepped on different threads, and
// the results of neighbouring games side by side would pass one line back
// and forth between cores at every step. The caller gathers them into the
// stacked arrays after the batch.
struct alignas(64) Game {
  std::unique_ptr<Episode> episode;
  long long steps = 0;  // keys given since the game's start
  double reward = 0;
  std::uint32_t bells = 0;
  std::uint32_t keys = 0;  // keys used by the last step
  std::array<std::int16_t, 3> cursor{};
  std::uint8_t terminated = 0;
  std::uint8_t truncated = 0;
  std::int8_t phase = 0;
  std::int8_t outcome = 0;
  std::int8_t wait = 0;
};

// Memory on cache lines of its own, for the games' cells: each game's 8,000
// bytes (125 lines) are written by one thread only.
struct AlignedCells {
  explicit AlignedCells(std::size_t words)
      : data(static_cast<zs::CellWord*>(::operator new[](words * sizeof(zs::CellWord), std::align_val_t(64)))) {
    std::fill_n(data, words, zs::CellWord{0});
  }
  AlignedCells(const AlignedCells&) = delete;
  AlignedCells& operator=(const AlignedCells&) = delete;
  ~AlignedCells() { ::operator delete[](data, std::align_val_t(64)); }
  zs::CellWord* data;
};
static_assert(sizeof(zs::CellWord) * kCells % 64 == 0, "a game's cells fill whole cache lines");

// The stacked arrays of a vector of games, shared with the NumPy arrays over
// them, so that arrays a caller kept stay valid after the VectorEnv is gone.
struct Stacked {
  explicit Stacked(std::size_t n)
      : cells(n * kCells),
        cursor(n * 3),
        bells(n),
        reward(n),
        terminated(n),
        truncated(n),
        phase(n),
        outcome(n),
        wait(n),
        keys(n) {}
  AlignedCells cells;
  std::vector<std::int16_t> cursor;
  std::vector<std::uint32_t> bells;
  std::vector<double> reward;
  std::vector<std::uint8_t> terminated;  // as NumPy's bool
  std::vector<std::uint8_t> truncated;
  std::vector<std::int8_t> phase;  // indices into zorka.PHASES, OUTCOMES, WAITS
  std::vector<std::int8_t> outcome;
  std::vector<std::int8_t> wait;
  std::vector<std::uint32_t> keys;
};

template <class T>
py::array stacked_view(std::vector<py::ssize_t> shape, const T* data, const std::shared_ptr<void>& owner,
                       py::dtype dtype = py::dtype::of<T>()) {
  auto* keep = new std::shared_ptr<void>(owner);
  py::capsule base(keep, [](void* p) { delete static_cast<std::shared_ptr<void>*>(p); });
  py::array array(std::move(dtype), std::move(shape), {}, data, base);
  py::detail::array_proxy(array.ptr())->flags &= ~py::detail::npy_api::NPY_ARRAY_WRITEABLE_;
  return array;
}

class VectorEnv {
 public:
  VectorEnv(std::size_t n, std::optional<long long> seed, const std::string& lang, std::optional<long long> max_steps,
            std::optional<std::size_t> threads)
      : n_(n),
        language_(language_of(lang)),
        max_steps_(max_steps.value_or(0)),
        first_seed_(seed),
        seeds_(seed),
        pool_(n, pool_threads(n, threads)),
        games_(n),
        reseeds_(n),
        keys_(n),
        out_(std::make_shared<Stacked>(n)) {
    if (max_steps && *max_steps < 1) throw py::value_error("max_steps must be at least 1");
    // The arrays are made once; each step overwrites what they show.
    const std::shared_ptr<void> owner = out_;
    const auto rows = static_cast<py::ssize_t>(n);
    Names& names_ = names();
    obs_[names_.k_cells] = stacked_view<std::uint32_t>({rows, zs::kRows, zs::kColumns}, out_->cells.data, owner);
    obs_[names_.k_cursor] = stacked_view<std::int16_t>({rows, 3}, out_->cursor.data(), owner);
    obs_[names_.k_bells] = stacked_view<std::uint32_t>({rows}, out_->bells.data(), owner);
    reward_ = stacked_view<double>({rows}, out_->reward.data(), owner);
    terminated_ = stacked_view<std::uint8_t>({rows}, out_->terminated.data(), owner, py::dtype("bool"));
    truncated_ = stacked_view<std::uint8_t>({rows}, out_->truncated.data(), owner, py::dtype("bool"));
    info_[names_.k_phase] = stacked_view<std::int8_t>({rows}, out_->phase.data(), owner);
    info_[names_.k_outcome] = stacked_view<std::int8_t>({rows}, out_->outcome.data(), owner);
    info_[names_.k_wait] = stacked_view<std::int8_t>({rows}, out_->wait.data(), owner);
    info_[names_.k_keys] = stacked_view<std::uint32_t>({rows}, out_->keys.data(), owner);
  }
  VectorEnv(const VectorEnv&) = delete;
  VectorEnv& operator=(const VectorEnv&) = delete;

  ~VectorEnv() {
    // A step still under way uses the games: it ends before they go.
    if (pending_) {
      try {
        pool_.wait();
      } catch (...) {  // NOLINT(bugprone-empty-catch): nobody is left to hear of it
      }
    }
  }

  py::tuple reset(std::optional<long long> seed) {
    not_pending();
    // Mazes seed, seed + 1, ... (mod 256) when given (the first reset takes
    // the VectorEnv's own seed), else each from the seed source.
    if (!seed) seed = first_seed_;
    first_seed_.reset();
    for (std::size_t i = 0; i < n_; ++i) {
      reseeds_[i] = seed ? seed_of((*seed + static_cast<long long>(i)) & 0xFF) : seeds_.next(std::nullopt);
    }
    {
      py::gil_scoped_release unlocked;
      pool_.run(start_task_);
    }
    gather();
    return py::make_tuple(obs_, info_);
  }

  // One action per game (a sequence or an array of key indices, or raw keys
  // as bytes), or k per game (an (n, k) integer array or a list of n lists
  // of k): each game takes its keys in turn until it ends or is cut off. A
  // game that ended at the last step is started again instead, its actions
  // unused, as Gymnasium's next-step autoreset does.
  py::tuple step(const py::object& actions) {
    begin(actions);
    {
      py::gil_scoped_release unlocked;
      pool_.run(step_task_);
    }
    gather();
    return results();
  }

  // step() in two halves: the games step on the pool's threads while the
  // caller goes on, until step_wait() collects the results.
  void step_async(const py::object& actions) {
    begin(actions);
    pool_.start(step_task_);
    pending_ = true;
  }

  py::tuple step_wait() {
    if (!pending_) throw std::logic_error("step_wait() without step_async()");
    pending_ = false;  // even when a game's step failed: the batch is over
    {
      py::gil_scoped_release unlocked;
      pool_.wait();
    }
    gather();
    return results();
  }

  py::dict summary(std::size_t i) const { return summary_of(at(i).session); }
  std::string screen_text(std::size_t i) const { return at(i).session.screen_text(); }
  py::bytes keys_taken(std::size_t i) const { return py::bytes(at(i).session.keys_taken()); }
  [[nodiscard]] std::size_t threads() const { return pool_.threads(); }
  [[nodiscard]] bool pending() const { return pending_; }
  [[nodiscard]] std::uint64_t keys_used() const { return keys_used_; }

  std::size_t n_;

 private:
  void not_pending() const {
    if (pending_) throw std::logic_error("a step is under way: call step_wait() first");
  }

  const Episode& at(std::size_t i) const {
    not_pending();
    if (i >= n_) throw py::index_error("no game " + std::to_string(i));
    if (!games_[i].episode) throw std::logic_error("call reset() first");
    return *games_[i].episode;
  }

  // Reads the actions and picks the mazes of the games that start again.
  void begin(const py::object& actions) {
    not_pending();
    if (!games_[0].episode) throw std::logic_error("call reset() first");
    read_actions(actions);
    for (std::size_t i = 0; i < n_; ++i) {
      if (games_[i].terminated != 0 || games_[i].truncated != 0) reseeds_[i] = seeds_.next(std::nullopt);
    }
  }

  py::tuple results() const { return py::make_tuple(obs_, reward_, terminated_, truncated_, info_); }

  void read_actions(const py::object& actions) {
    // An integer array in one go, without a Python object per game.
    if (py::isinstance<py::array>(actions)) {
      const auto indices = indices_of(actions);
      if (!indices || (indices.ndim() != 1 && indices.ndim() != 2)) {
        throw py::value_error("an array of actions must be (n,) or (n, k)");
      }
      if (static_cast<std::size_t>(indices.shape(0)) != n_) throw py::value_error(count_message());
      const std::size_t k = indices.ndim() == 1 ? 1 : static_cast<std::size_t>(indices.shape(1));
      if (k < 1) throw py::value_error("each game needs at least one action");
      keys_.resize(n_ * k);
      const std::int64_t* data = indices.data();
      for (std::size_t j = 0; j < n_ * k; ++j) keys_[j] = key_of_index(data[j]);
      k_ = k;
      return;
    }
    const py::sequence list = py::reinterpret_borrow<py::sequence>(actions);
    if (static_cast<std::size_t>(py::len(list)) != n_) throw py::value_error(count_message());
    if (!is_key_sequence(list[0])) {
      keys_.resize(n_);
      for (std::size_t i = 0; i < n_; ++i) keys_[i] = key_of(list[i]);
      k_ = 1;
      return;
    }
    // A list of rows, all of the same length.
    std::vector<std::uint8_t> row;
    keys_.clear();
    for (std::size_t i = 0; i < n_; ++i) {
      const py::object item = list[i];
      if (!is_key_sequence(item)) throw py::value_error("each game's actions must be a sequence, as the first is");
      keys_of_sequence(item, row);
      if (i == 0 && row.empty()) throw py::value_error("each game needs at least one action");
      if (i != 0 && row.size() != keys_.size() / i) {
        throw py::value_error("every game needs as many actions as the first");
      }
      keys_.insert(keys_.end(), row.begin(), row.end());
    }
    k_ = keys_.size() / n_;
  }
  std::string count_message() const { return "step needs " + std::to_string(n_) + " actions"; }

  zs::Options options(std::uint8_t seed) const {
    zs::Options o;
    o.seed = seed;
    o.language = language_;
    return o;
  }

  void start(std::size_t i) {
    Game& g = games_[i];
    g.episode.reset();
    g.episode = std::make_unique<Episode>(options(reseeds_[i]));
    g.steps = 0;
    g.reward = 0;
    g.keys = 0;
    g.terminated = 0;
    g.truncated = 0;
    g.bells = g.episode->bells;
    copy_out(i);
  }

  void step_one(std::size_t i) {
    Game& g = games_[i];
    if (g.terminated != 0 || g.truncated != 0) {
      start(i);
      return;
    }
    Episode& e = *g.episode;
    const std::uint8_t* keys = &keys_[i * k_];
    double reward = 0;
    std::uint32_t bells = 0;
    std::uint32_t used = 0;
    bool ended = false;
    bool cut = false;
    while (used < k_ && !ended && !cut) {
      reward += e.step(keys[used++]);
      bells += e.bells;
      ++g.steps;
      ended = e.session.ended();
      cut = !ended && max_steps_ != 0 && g.steps >= max_steps_;
    }
    g.reward = reward;
    g.bells = bells;
    g.keys = used;
    g.terminated = ended ? 1 : 0;
    g.truncated = cut ? 1 : 0;
    copy_out(i);
  }

  // The game's cells into its slice of the stacked array, its small results
  // into its own line.
  void copy_out(std::size_t i) {
    Game& g = games_[i];
    const Episode& e = *g.episode;
    std::memcpy(&out_->cells.data[i * kCells], e.session.cells(), sizeof(zs::CellWord) * kCells);
    g.cursor = e.cursor;
    g.phase = static_cast<std::int8_t>(e.session.phase());
    g.outcome = static_cast<std::int8_t>(e.outcome);
    g.wait = static_cast<std::int8_t>(e.session.waiting());
  }

  // The games' small results into the stacked arrays, after the batch.
  void gather() {
    Stacked& out = *out_;
    for (std::size_t i = 0; i < n_; ++i) {
      const Game& g = games_[i];
      std::memcpy(&out.cursor[i * 3], g.cursor.data(), sizeof(std::int16_t) * 3);
      out.bells[i] = g.bells;
      out.reward[i] = g.reward;
      out.terminated[i] = g.terminated;
      out.truncated[i] = g.truncated;
      out.phase[i] = g.phase;
      out.outcome[i] = g.outcome;
      out.wait[i] = g.wait;
      out.keys[i] = g.keys;
      keys_used_ += g.keys;
    }
  }

  zs::Language language_;
  long long max_steps_;
  std::optional<long long> first_seed_;
  SeedSource seeds_;
  zorka::python::StepPool pool_;
  std::vector<Game> games_;
  std::vector<std::uint8_t> reseeds_;
  std::vector<std::uint8_t> keys_;  // k_ a game, game by game
  std::size_t k_ = 1;
  bool pending_ = false;
  // Keys the games used since the VectorEnv was made, all games together:
  // a count of steps read once, where summing info["keys"] after every call
  // would cost the caller more than a one-key step of the games.
  std::uint64_t keys_used_ = 0;
  std::shared_ptr<Stacked> out_;
  std::function<void(std::size_t)> start_task_ = [this](std::size_t i) { start(i); };
  std::function<void(std::size_t)> step_task_ = [this](std::size_t i) { step_one(i); };
  py::dict obs_;
  py::object reward_;
  py::object terminated_;
  py::object truncated_;
  py::dict info_;
};

}  // namespace

PYBIND11_MODULE(_zorka, m) {
  m.doc() = "The zorka game, stepped key by key (see the zorka package).";
  m.attr("KEYS") = py::bytes(std::string(kKeys));
  m.attr("ROWS") = zs::kRows;
  m.attr("COLUMNS") = zs::kColumns;
  // What the codes of a VectorEnv's info arrays name.
  m.attr("PHASES") = py::make_tuple("title", "prologue", "maze", "battle", "ended");
  m.attr("OUTCOMES") = py::make_tuple("none", "victory", "death");
  m.attr("WAITS") = py::make_tuple("read", "prompt", "end");

  py::class_<Env>(m, "Env")
      .def(py::init<std::optional<long long>, const std::string&, std::optional<long long>, py::object>(),
           py::arg("seed") = py::none(), py::arg("lang") = "ja", py::arg("max_steps") = py::none(),
           py::arg("reward") = py::none())
      .def("reset", &Env::reset, py::arg("seed") = py::none(), py::arg("options") = py::none())
      .def("step", &Env::step, py::arg("action"))
      .def("summary", [](const Env& env) { return summary_of(env.episode().session); })
      .def("render", [](const Env& env) { return env.episode().session.screen_text(); })
      .def("keys_taken", [](const Env& env) { return py::bytes(env.episode().session.keys_taken()); })
      .def_property_readonly("ended", [](const Env& env) { return env.episode().session.ended(); })
      .def_property_readonly("seed", [](const Env& env) { return env.episode().session.summary().seed; })
      .def_property_readonly("lang", [](const Env& env) { return env.language_ == zs::Language::en ? "en" : "ja"; });

  py::class_<VectorEnv>(m, "VectorEnv")
      .def(py::init<std::size_t, std::optional<long long>, const std::string&, std::optional<long long>,
                    std::optional<std::size_t>>(),
           py::arg("n"), py::arg("seed") = py::none(), py::arg("lang") = "ja", py::arg("max_steps") = py::none(),
           py::arg("threads") = py::none())
      .def("reset", &VectorEnv::reset, py::arg("seed") = py::none())
      .def("step", &VectorEnv::step, py::arg("actions"))
      .def("step_async", &VectorEnv::step_async, py::arg("actions"))
      .def("step_wait", &VectorEnv::step_wait)
      .def_property_readonly("pending", &VectorEnv::pending)
      .def_property_readonly("keys_used", &VectorEnv::keys_used)
      .def("summary", &VectorEnv::summary, py::arg("i"))
      .def("render", &VectorEnv::screen_text, py::arg("i"))
      .def("keys_taken", &VectorEnv::keys_taken, py::arg("i"))
      .def_property_readonly("num_envs", [](const VectorEnv& v) { return v.n_; })
      .def_property_readonly("threads", &VectorEnv::threads)
      .def("__len__", [](const VectorEnv& v) { return v.n_; });
}
