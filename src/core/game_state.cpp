// The game's fixed tables and the player's game-start values.
#include "core/game.hpp"
#include "machine/sjis.hpp"

namespace zorka {

void Game::init_tables() {
  // Every weapon and armour name is 20 bytes: ten full-width characters,
  // filled out with full-width spaces, so a new name covers the old one.
  weapon_name = {"素手　　　　　　　　"_sj, "丸めた新聞紙　　　　"_sj, "バードニックセイバー"_sj,
                 "恐怖の魔剣　　　　　"_sj, "１０ｋｇ鉄アレイ　　"_sj, "錆びた日本刀　　　　"_sj,
                 "２本で千円の物干し竿"_sj, "戦闘力１００万の武器"_sj};
  weapon_attack = {5, 6, 256, 0, 25, 1, 14, 80};
  armor_name = {"スッポンポン　　　　"_sj, "Ｔシャツ＆パンツ　　"_sj, "聖アンナ女学園の制服"_sj,
                "史上最強の防具　　　"_sj, "神々のヨロイ　　　　"_sj, "ＳＭの女王様グッズ　"_sj};
  armor_defend = {3, 13, 45, 128, -64, 30};
  special_item_name = {"ドーピングアイテム"_sj, "スカウター"_sj, "９８神社のお守り"_sj};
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
