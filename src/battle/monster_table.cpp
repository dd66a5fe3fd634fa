// The ten monsters: name, hit points, healing ceiling, magic, power and
// agility. Kind 6 starts with fewer hit points than it can heal up to. The
// names are the original's; a game shows the names of its own text set,
// whose Japanese names are these.
#include "core/game.hpp"
#include "text/sjis.hpp"

namespace zorka {

const std::array<MonsterRow, MONSTER_KINDS> monster_table{{
    {"暗イム"_sj, 12, 12, 6, 3, 3},
    {"ゲゲボカモノハシ"_sj, 32, 32, 9, 1, 17},
    {"「一撃必殺拳」継承者"_sj, 10, 10, 1, 128, 0},
    {"謎の東洋人"_sj, 80, 80, 21, 8, 17},
    {"まっ暗イム"_sj, 50, 50, 30, 30, 10},
    {"気ち×い科学者"_sj, 5, 100, 237, 1, 0},
    {"ホネホネ団の戦闘員"_sj, 280, 280, 30, 25, 30},
    {"自×党の汚職政治家"_sj, 180, 180, 59, 1, 45},
    {"殺人鬼"_sj, 300, 300, 22, 47, 45},
    {"最兇の敵"_sj, 4096, 4096, 80, 80, 55},
}};

}  // namespace zorka
