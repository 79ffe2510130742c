#pragma once
// Reading a piece template's data without building it: its tier and its picture.
#include <string>

#include "engine/core/Templates.h"
#include "game/play/GameTypes.h"

namespace game {

// The `fruitType` of the Fruit on the template's root; false when the template has none.
bool templateFruitType(const engine::Template& t, FruitType& out);
// A field of the first component of `type` on the template's root, or null.
const engine::Json* templateRootField(const engine::Template& t, const char* type, const char* field);

// The sprite path of the renderer that the template's Fruit names in `spriteRenderer` (its root when the field is
// absent); empty when there is none.
std::string templateSpritePath(const engine::Template& t);

}  // namespace game
