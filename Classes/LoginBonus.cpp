/*
 * Compares dates to tell whether a daily bonus is due and grants it; addItem checks no date
 * itself, so isLoginBonus has to be asked first.
 */
#include "LoginBonus.h"

#include "DataManager.h"
#include "engine/Saturate.h"

LoginBonus* LoginBonus::getInstance() {
    static LoginBonus* const instance = new LoginBonus();
    return instance;
}

int LoginBonus::today() const {
    return DataManager::today();
}

bool LoginBonus::isLoginBonus() const {
    return DataManager::getInstance()->getLastLoginBonusTime() < today();
}

Config::GameItem LoginBonus::addItem() {
    DataManager* data = DataManager::getInstance();
    // Widened before adding, so a full counter can't overflow. A total of 4 gives n = 5, odd:
    // kItemConditionKeep.
    const long long n = static_cast<long long>(data->getTotalLogin()) + 1;
    const Config::GameItem item = n % 2 != 0 ? Config::kItemConditionKeep : Config::kItemToyFever;
    data->setTotalLogin(eng::saturateInt(n));
    data->setLastLoginBonusTime(today());
    data->addItem(item);
    return item;
}
