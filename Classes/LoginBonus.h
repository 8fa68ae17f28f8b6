// LoginBonus: the daily login bonus. It keeps no state of its own: the last bonus date and the
// number of bonuses taken live in DataManager, so they persist with the save data.
#pragma once

#include "Config.h"

class LoginBonus {
public:
    static LoginBonus* getInstance();

    int today() const;  // local YYYYMMDD, as DataManager::today
    // True on the first call of a new calendar day; a clock set back gives no bonus.
    bool isLoginBonus() const;
    // Grants today's bonus (condition keep on odd bonuses, toy fever on even ones), saves, and
    // returns the item given.
    Config::GameItem addItem();

private:
    LoginBonus() = default;
};
