#include "Story.h"

#include <filesystem>

#include "DataManager.h"
#include "GameScene.h"
#include "ScenarioLayer.h"
#include "SmallLayer.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/StringFormat.h"

namespace desktop {

namespace {

constexpr double kAutoTapEvery = 1.5;
constexpr int kAutoTouchId = 99;
// The fifth level leads to the boy's last story and the ending: there is none above it.
constexpr int kTopLevel = 5;

// The asset path `file` from the asset root by names alone, or "" when it lies outside it.
std::string belowAssetRoot(const std::string& file) {
    const eng::FileUtils& files = eng::FileUtils::getInstance();
    std::string folder = std::filesystem::path(files.getAssetRoot()).lexically_normal().string();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    const std::string full =
        std::filesystem::path(files.fullPathForFilename(file)).lexically_normal().string();
    return full.rfind(folder, 0) == 0 ? full.substr(folder.size()) : "";
}

// The boy a story of his own folder ("scenario/N/...") is about, as the game plays those with
// his number; -1 for the others.
int folderBoy(const std::string& relative) {
    const std::string prefix = "scenario/";
    const size_t slash = relative.find('/', prefix.size());
    if (relative.rfind(prefix, 0) != 0 || slash != prefix.size() + 1)
        return -1;
    const int boy = relative[prefix.size()] - '0';
    const int boys = static_cast<int>(DataManager::getInstance()->getCharaList().size());
    return boy >= 0 && boy < boys ? boy : -1;
}

// The topmost popup window below `node` (the last one drawn), or null.
SmallLayer* topWindow(eng::Node* node) {
    for (auto it = node->getChildrenInDrawOrder().rbegin();
         it != node->getChildrenInDrawOrder().rend(); ++it) {
        if (SmallLayer* inner = topWindow(*it))
            return inner;
    }
    return dynamic_cast<SmallLayer*>(node);
}

// The first enabled button shown below `node`, or null.
eng::MenuItem* firstButton(eng::Node* node) {
    if (!node->isVisible())
        return nullptr;
    if (auto* item = dynamic_cast<eng::MenuItem*>(node))
        return item->isEnabled() ? item : nullptr;
    for (eng::Node* child : node->getChildren()) {
        if (eng::MenuItem* item = firstButton(child))
            return item;
    }
    return nullptr;
}

}  // namespace

std::string loadStory(const std::string& file) {
    const eng::FileUtils& files = eng::FileUtils::getInstance();
    if (belowAssetRoot(file).empty())
        return "--story: not a file of the asset root " + files.getAssetRoot() + ": " + file;
    if (!files.isFileExist(file))
        return "--story: no such scenario file: " + file;
    std::string unread;  // the line below says it
    const eng::ValueVector pages = files.getValueVectorFromFile(file, &unread);
    bool scenario = !pages.empty();
    for (const eng::Value& page : pages)
        scenario = scenario && page.getType() == eng::Value::Type::Map;
    if (!scenario)
        return "--story: not a scenario file (an array of page dictionaries): " + file;
    DataManager::getInstance()->load();
    return "";
}

void playStory(const std::string& file) {
    eng::Scene* scene = eng::Scene::create();
    ScenarioLayer* player = ScenarioLayer::create();
    scene->addChild(player);
    player->setScenario(file, folderBoy(belowAssetRoot(file)), false);
    ENG_LOG_INFO("story: %s, %zu pages", file.c_str(), player->getPages().size());
    player->showScenario();
    eng::Director::getInstance()->replaceScene(scene);
}

std::string loadLevelUp() {
    DataManager* data = DataManager::getInstance();
    data->load();
    const int level = data->getCharaData().friendly;
    if (level >= kTopLevel) {
        return eng::format(
            "--level-up: boy %d is at the top friendship level (%d); nothing changed",
            data->getMainChara(), level);
    }
    return "";
}

void playLevelUp() {
    DataManager* data = DataManager::getInstance();
    Config::CharaData record = data->getCharaData();
    record.friendly += 1;
    record.friendlyPer = 0;
    data->charaDataUpdate(record);
    data->setLvUpFlg(true);
    ENG_LOG_INFO("level-up: boy %d to level %d", data->getMainChara(), record.friendly);
    eng::Director::getInstance()->replaceScene(ScenarioLayer::createScene(true));
}

void AutoTap::frameDone(double gameSeconds) {
    if (gameSeconds + 1e-6 < kAutoTapEvery * static_cast<double>(taps_ + 1))
        return;
    ++taps_;
    eng::Director* director = eng::Director::getInstance();
    eng::Scene* scene = director->getRunningScene();
    if (!scene)
        return;
    // The home screen ends the level-up chain: a tap there would only open the petting screen.
    for (eng::Node* child : scene->getChildren()) {
        if (dynamic_cast<GameScene*>(child))
            return;
    }
    const eng::Size size = director->getVisibleSize();
    eng::Vec2 at(size.width / 2, size.height / 2);
    // A popup waits for one of its buttons (the stage's rules, its result): the first one.
    SmallLayer* window = topWindow(scene);
    if (eng::MenuItem* button = window ? firstButton(window) : nullptr) {
        const eng::Rect box = button->getBoundingBox();
        at = button->getParent()->getNodeToWorldTransform().apply(
            eng::Vec2(box.getMidX(), box.getMidY()));
    }
    eng::EventDispatcher& events = director->getEventDispatcher();
    events.handleTouchBegan(kAutoTouchId, at);
    events.handleTouchEnded(kAutoTouchId, at);
}

}  // namespace desktop
