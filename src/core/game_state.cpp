// The game's fixed tables and the player's game-start values.
#include "core/game.hpp"

namespace zorka {

void Game::init_tables() {
  // Every weapon and armour name fills the 20 columns of its panel field,
  // so a new name covers the old one.
  for (int i = 0; i < WEAPON_COUNT; ++i) weapon_name.at(static_cast<std::size_t>(i)) = texts.nth(TextId::WEAPON_0, i);
  weapon_attack = {5, 6, 256, 0, 25, 1, 14, 80};
  for (int i = 0; i < ARMOR_COUNT; ++i) armor_name.at(static_cast<std::size_t>(i)) = texts.nth(TextId::ARMOR_0, i);
  armor_defend = {3, 13, 45, 128, -64, 30};
  for (int i = 0; i < SPECIAL_ITEM_COUNT; ++i) {
    special_item_name.at(static_cast<std::size_t>(i)) = texts.nth(TextId::ITEM_0, i);
  }
}

void Game::init_player() {
  player.pos_x = 1;
  player.pos_y = 1;
  player.attack = wrap16(player.stamina + weapon_attack[0]);
  player.defend = wrap16(player.stamina + armor_defend[0]);
  player.iq = wrap16(player.intellect * 2 + player.fortune);
  player.level = 1;
  player.exp = 0;
  player.hp = 40;
  player.hp_max = 40;
  player.weapon = 0;
  player.armor = 0;
  player.potion = 0;
  player.moved = 0;
  player.has_item = {0, 0, 0};
}

}  // namespace zorka
