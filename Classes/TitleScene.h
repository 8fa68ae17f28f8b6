// TitleScene: the first-run form. The player types a name and picks the attribute that decides
// whether the boys say "哥哥" (1) or "姐姐" (0); OK stores both in the settings store through
// AudioManager and fades to the opening. Neither choice can be changed later.
//
// The constructor loads the sheet "img/tutorial.plist" and nothing unloads it here: the selection
// scene and the tutorial take frames from it. OK acts once. Main thread only.
#pragma once

#include "engine/EditBox.h"
#include "engine/Layer.h"
#include "engine/Menu.h"

class DataManager;

class TitleScene : public eng::Layer, public eng::EditBoxDelegate {
public:
    static eng::Scene* createScene();
    static TitleScene* create();
    bool init() override;

private:
    template <class T, class... Args>
    friend T* eng::createObject(Args&&... args);  // create() builds through the private constructor
    TitleScene();

    void selectGender(eng::MenuItem* button);
    void decide(eng::EditBox* nameField, eng::MenuItem* okButton);

    DataManager& dataManager;
    int gender = 1;  // the tag of the attribute button tapped last
};
