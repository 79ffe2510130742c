/*
 * Gives the two play enums their name tables and turns a value into its name for display.
 */
#include "game/play/GameTypes.h"

namespace game {

// The pointer only selects the overload and is never read, which is why callers can pass a null
// one.
const engine::EnumNames& describeEnum(GameState*) {
    // Static, so the returned reference stays valid. Names and numbers must be kept in step with
    // the enum by hand.
    static const engine::EnumNames names{
        {{"Menu", 0}, {"Game", 1}, {"Gameover", 2}, {"Settings", 3}, {"Revive", 4}}};
    return names;
}

const engine::EnumNames& describeEnum(FruitType*) {
    static const engine::EnumNames names{{{"Unu", 0},
                                          {"Doi", 1},
                                          {"Trei", 2},
                                          {"Patru", 3},
                                          {"Cinci", 4},
                                          {"Sase", 5},
                                          {"Sapte", 6},
                                          {"Opt", 7},
                                          {"Noua", 8},
                                          {"Zece", 9},
                                          {"Unspe", 10}}};
    return names;
}

const char* gameStateName(GameState s) {
    const char* n = describeEnum(static_cast<GameState*>(nullptr)).nameOf(static_cast<int>(s));
    // A value outside the table, such as 9, gives "?" rather than null.
    return n ? n : "?";
}

const char* fruitTypeName(FruitType t) {
    const char* n = describeEnum(static_cast<FruitType*>(nullptr)).nameOf(static_cast<int>(t));
    return n ? n : "?";
}

}  // namespace game
