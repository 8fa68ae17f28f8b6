// SettingLayer: the settings window of the home screen. Three buttons cycle the volume levels of
// music, sound effects and voices (0 to 3, stored at once through AudioManager); after the Java
// side's code 97 a fourth one shows a full-screen picture. The window pops in from the centre and
// shrinks away when either close button is tapped, and then the whole layer goes.
//
// The layer loads the sheet "img/setting.plist" while it lives and unloads it when destroyed.
// A stored level outside 0 to 3 shows as the nearest level and steps to 0. Main thread only.
#pragma once

#include <string>

#include "engine/Layer.h"

class AudioManager;
class SmallLayer;

class SettingLayer : public eng::Layer {
public:
    static SettingLayer* create();
    bool init() override;
    ~SettingLayer() override;

    // The sheet's frame of each button for a level.
    static std::string getBgmPath(int level);
    static std::string getSePath(int level);
    static std::string getVoicePath(int level);
    static std::string getPushPath(int level);
    // Nothing to show: no screen opens a web page.
    void ShowWeb();

private:
    template <class T, class... Args>
    friend T* eng::createObject(Args&&... args);  // create() builds through the private constructor
    SettingLayer();

    void showPicture(SmallLayer* background);
    void close(SmallLayer* background);

    AudioManager* audioManager;
};
