/*
 * Keeps a coin balance in memory and writes it to the store after each change. onCreate must
 * settle which instance stays before onStart runs, since a duplicate is neither kept alive nor
 * loaded.
 */
#include "game/skins/CurrencyManager.h"
#include "game/KeepFirst.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace game {

engine::Ref<CurrencyManager> CurrencyManager::Instance;

void CurrencyManager::describe(engine::ClassBuilder<CurrencyManager>& c) {
    c.staticField("Instance", &CurrencyManager::Instance).field("coins", &CurrencyManager::coins);
    c.method("GetCoins", &CurrencyManager::GetCoins)
        .method("AddCoins", &CurrencyManager::AddCoins)
        .method("SpendCoins", &CurrencyManager::SpendCoins);
}

void CurrencyManager::onCreate() {
    duplicate = !keepFirst(Instance, *this);
    if (!duplicate) engine::keepAlive(&object());
}

void CurrencyManager::onStart() {
    if (!duplicate) LoadCoins();
}

void CurrencyManager::LoadCoins() { coins = engine::store().getInt(CoinsKey, 0); }

void CurrencyManager::SaveCoins() {
    engine::store().setInt(CoinsKey, coins);
    // Flushed at once, so the change does not wait for a later save.
    engine::store().flush();
}

void CurrencyManager::AddCoins() {
    coins += kCoinsPerAdd;
    SaveCoins();
}

bool CurrencyManager::SpendCoins(int amount) {
    // An exact balance is enough: 100 coins can pay 100 and leave 0. A refusal changes and stores
    // nothing.
    if (coins < amount) {
        engine::Log::warning("Not enough coins to spend!");
        return false;
    }
    coins -= amount;
    SaveCoins();
    return true;
}

}  // namespace game
