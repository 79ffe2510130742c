#pragma once
#include "engine/core/Reflection.h"

namespace game {

// The state of the game in progress. Settings is declared for the panels but never entered.
enum class GameState : int { Menu = 0, Game = 1, Gameover = 2, Settings = 3, Revive = 4 };

// A piece's tier, lowest to highest.
enum class FruitType : int {
    Unu = 0,
    Doi = 1,
    Trei = 2,
    Patru = 3,
    Cinci = 4,
    Sase = 5,
    Sapte = 6,
    Opt = 7,
    Noua = 8,
    Zece = 9,
    Unspe = 10,
};

constexpr int kFruitTypeCount = 11;

const engine::EnumNames& describeEnum(GameState*);
const engine::EnumNames& describeEnum(FruitType*);

const char* gameStateName(GameState s);
const char* fruitTypeName(FruitType t);

// Two pieces of tier t make t + 1; the top tier wraps to the lowest.
inline FruitType nextFruitType(FruitType t) {
    int v = static_cast<int>(t);
    return (v >= static_cast<int>(FruitType::Unspe) || v < 0) ? FruitType::Unu : static_cast<FruitType>(v + 1);
}

}  // namespace game

#include <cstdint>
#include <limits>

namespace game {

// Counters saturate instead of wrapping: a stored balance must never turn into undefined behaviour.
inline int saturatingAdd(int a, int64_t b) {
    int64_t r = static_cast<int64_t>(a) + b;
    if (r > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (r < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

// Points for a merge whose result is tier n: n(n + 1) / 2.
inline int pointsForTier(FruitType t) {
    int n = static_cast<int>(t);
    if (n < 0 || n > static_cast<int>(FruitType::Unspe)) return 0;
    return n * (n + 1) / 2;
}

}  // namespace game
