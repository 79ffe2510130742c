#pragma once
#include <string>

#include "engine/core/Component.h"

namespace game {

// A kept-alive coin holder: loads "Coins" once, at its first start, and stores (and flushes) every change it makes.
// Changes made to "Coins" by others after that are not seen by it.
class CurrencyManager : public engine::Component {
    MD_COMPONENT(CurrencyManager)
public:
    static engine::Ref<CurrencyManager> Instance;
    inline static const std::string CoinsKey = "Coins";
    static constexpr int kCoinsPerAdd = 100;

    void onCreate() override;
    void onStart() override;

    int GetCoins() { return coins; }
    void AddCoins();
    bool SpendCoins(int amount);

private:
    void LoadCoins();
    void SaveCoins();

    int coins = 0;
    bool duplicate = false;
};

}  // namespace game
