// A player for the soak run's guided games: it looks at the game state and
// the screen before each key and plays to win (gathers levels, takes the
// first weapons and armours up to the uniform, fetches the charm, heads for
// the exit), with a share of junk keys mixed in. Random scripts seldom get
// past the first levels; this one reaches the boss, the exit and the ending.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "core/game.hpp"
#include "frontend/headless/script_driver.hpp"
#include "machine/machine.hpp"
#include "text/sjis.hpp"

namespace zorka::soak {

class Bot {
 public:
  // A grinding bot never heads for the exit: it fights on, up to the
  // highest level and the caps on experience, hp and potions.
  Bot(const Game& game, const machine::TextScreen& screen, std::uint64_t seed, bool grind = false)
      : game_(game),
        screen_(screen),
        return_prompt_(sjis::to_utf8(game.text(TextId::PROMPT_RETURN))),
        rng_(seed),
        grind_(grind) {
    // Abilities that add up to 13, each 0..9.
    for (;;) {
      plan_[0] = static_cast<char>(below(10));
      plan_[1] = static_cast<char>(below(10));
      const int third = 13 - plan_[0] - plan_[1];
      if (third >= 0 && third <= 9) {
        plan_[2] = static_cast<char>(third);
        break;
      }
    }
  }

  // The key for what the game waits for now.
  char next(machine::WaitFor what) {
    if (below(100) < 4) return junk();
    if (what == machine::WaitFor::key_matrix) {
      return screen_.row_text(23).find(return_prompt_) != std::string::npos ? '\r' : ' ';
    }
    const PlayerState& p = game_.player;
    if (p.level == 0) return static_cast<char>('0' + plan_[planned_++ % 3]);
    if (game_.monster.kind != 0) return battle_key();
    const std::uint8_t here = cell(p.pos_x, p.pos_y);
    if ((here == CELL_WEAPON || here == CELL_ARMOR) && !answered_) {
      answered_ = true;  // the next key is a step again, in case no question was asked
      return answer(here);
    }
    answered_ = false;
    if (p.potion > 0 && p.hp * 3 < p.hp_max) return 'P';
    if (p.has_item[ITEM_SCOUTER] != 0 && below(60) == 0) return 'U';
    return step();
  }

 private:
  std::size_t below(std::size_t n) { return static_cast<std::size_t>(rng_() % n); }

  char junk() {
    static constexpr char kJunk[] = "\x1b\x03\x1a\x7f\x81\x82\x9f\xe0\xfc\xff\x00\t0123456789PUYNyn ";
    return kJunk[below(sizeof kJunk - 1)];
  }

  [[nodiscard]] std::uint8_t cell(int x, int y) const {
    return game_.dungeon[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
  }

  char battle_key() {
    const PlayerState& p = game_.player;
    if (p.potion > 0 && p.hp * 3 < p.hp_max) return '4';
    const std::size_t r = below(20);
    if (r == 0) return '5';  // now and then try to run away
    if (r <= 3) return static_cast<char>('2' + below(2));
    return '1';
  }

  char answer(std::uint8_t here) {
    const PlayerState& p = game_.player;
    // Weapon 2 is the strongest; armour 2, the uniform, is needed to win.
    const bool take = here == CELL_WEAPON ? p.weapon < 2 : p.armor < 2;
    return take ? (below(2) ? 'y' : 'Y') : (below(2) ? 'n' : 'N');
  }

  // The next square to head for.
  void choose_target() {
    const PlayerState& p = game_.player;
    const int limit = std::min(28, 3 * p.level + 5);
    const bool ready = !grind_ && p.has_item[ITEM_CHARM] != 0 && p.armor == ARMOR_UNIFORM && p.level >= 8;
    if (ready) {
      target_x_ = 28;
      target_y_ = 27;  // then south, into the exit
      return;
    }
    if (p.has_item[ITEM_CHARM] == 0) {
      for (int x = 1; x <= limit; ++x) {
        for (int y = 1; y <= limit; ++y) {
          if (cell(x, y) == CELL_CHARM) {
            target_x_ = x;
            target_y_ = y;
            return;
          }
        }
      }
    }
    if (at_target() || target_x_ > limit || target_y_ > limit || target_x_ == 0) {
      do {
        target_x_ = 1 + static_cast<int>(below(static_cast<std::size_t>(limit)));
        target_y_ = 1 + static_cast<int>(below(static_cast<std::size_t>(limit)));
      } while (cell(target_x_, target_y_) == CELL_WALL || (target_x_ == 28 && target_y_ == 27));
    }
  }

  [[nodiscard]] bool at_target() const { return game_.player.pos_x == target_x_ && game_.player.pos_y == target_y_; }

  char step() {
    choose_target();
    const PlayerState& p = game_.player;
    if (p.pos_x == 28 && p.pos_y == 27 && target_x_ == 28 && target_y_ == 27) return '2';
    if (below(8) == 0) return "8246"[below(4)];  // wander a little
    const int dx = target_x_ - p.pos_x;
    const int dy = target_y_ - p.pos_y;
    const char along_x = dx > 0 ? '6' : '4';
    const char along_y = dy > 0 ? '2' : '8';
    const bool go_x = dy == 0 || (dx != 0 && below(2) == 0);
    char key = go_x ? along_x : along_y;
    // Step round a known trap when the other way also leads on.
    const int nx = p.pos_x + (key == '6') - (key == '4');
    const int ny = p.pos_y + (key == '2') - (key == '8');
    if (cell(nx, ny) == CELL_TRAP && dx != 0 && dy != 0) key = go_x ? along_y : along_x;
    if (dx == 0 && dy == 0) key = "8246"[below(4)];
    return key;
  }

  const Game& game_;
  const machine::TextScreen& screen_;
  std::string return_prompt_;  // as the screen shows it, in the game's language
  std::mt19937_64 rng_;
  bool grind_ = false;
  char plan_[3] = {};
  std::size_t planned_ = 0;
  bool answered_ = false;
  int target_x_ = 0;
  int target_y_ = 0;
};

// The headless script driver, with keys from a bot once the script has run
// out, up to a number of keys.
class GuidedDriver : public headless::ScriptDriver {
 public:
  using ScriptDriver::ScriptDriver;
  void attach(Bot* bot, std::size_t max_keys) {
    bot_ = bot;
    max_keys_ = max_keys;
  }
  void wait(machine::Machine& machine, machine::WaitFor what) override {
    if (bot_ != nullptr && what != machine::WaitFor::clock_tick && taken() == given_ && given_ < max_keys_) {
      const char key = bot_->next(what);
      append(std::string(1, key));
      produced_.push_back(key);
      ++given_;
    }
    ScriptDriver::wait(machine, what);
  }
  // The keys the bot gave, to replay or reproduce the game.
  [[nodiscard]] const std::string& produced() const { return produced_; }

 private:
  Bot* bot_ = nullptr;
  std::size_t given_ = 0;
  std::size_t max_keys_ = 0;
  std::string produced_;
};

}  // namespace zorka::soak
