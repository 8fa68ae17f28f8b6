/*
 * Plays a story as a queue of pages and decides where the game goes once the queue is empty. A tap
 * first completes the text being typed; the next one calls showScenario, which draws the front
 * page into contentLayer or, with no page left, calls endScenario. The route from there depends on
 * the parent's name or tag, the tutorial state and flags in DataManager. Level stories, lesson
 * results and the ending all feed the same queue. Two members guard the flow: endRouted stops a
 * second routing of the same end, and tapEnabled blocks taps during flashes and popups.
 */
#include "ScenarioLayer.h"

#include <string>
#include <utility>
#include <vector>

#include "ActionLayer.h"
#include "AudioManager.h"
#include "DataManager.h"
#include "DummyScene.h"
#include "GameLabel.h"
#include "LabelRPG.h"
#include "MainCharaSprite.h"
#include "OpeningScene.h"
#include "ShopLayer.h"
#include "SmallLayer.h"
#include "TalkWindow.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/StringFormat.h"

namespace {

constexpr const char* kHomeBgm = AudioManager::kMainBgm;
constexpr const char* kStoryBgm = "bgm/01story.mp3";
constexpr const char* kConfetti = "effect/particle_texture_kami.plist";
constexpr const char* kBoyName = "mainChara";
constexpr const char* kPictureName = "charaSprite";
constexpr const char* kBackgroundName = "bg";
constexpr float kTapDelay = 0.2f;
// The white is full at 1.0 s and gone at 2.0 s, so 1.1 s lies just past the peak. A lead shorter
// than kFlashHalf would let the player see the page change.
constexpr float kFlashLead = 1.1f;       // the next page is built while the screen is white
constexpr float kFlashHalf = 1.f;        // fade in, then fade out
constexpr size_t kOpeningSkipTail = 40;  // the opening's skip during the tutorial keeps this many
constexpr int kTutorialLastState = 34;
constexpr int kLastLevel = 5;
constexpr int kStoryLast = 7;  // the last story of boy b is story b + 7
constexpr int kStoryEnding = 10;
const eng::Color3B kDimmed(200, 200, 200);

// The boy of a page: 1 to 3 are boys 0 to 2; any other number is no boy.
int pageBoy(int charaNumber) {
    return charaNumber >= 1 && charaNumber <= 3 ? charaNumber : 0;
}

// The face and number the result page shows for each raised boy.
struct ResultFace {
    const char* chara;
    int charaNumber;
};
// Indexed by the raised boy, 0 to 2; finishAction checks that range first.
constexpr ResultFace kResultFaces[] = {{"face4", 1}, {"face3", 2}, {"face7", 3}};

}  // namespace

// --- Pieces the lesson run shares ----------------------------------------------------------------

void ScenarioLayer::addConfetti(eng::Node* parent, const eng::Vec2& at) {
    eng::ParticleSystem* particles = eng::ParticleSystem::create(kConfetti);
    if (!particles)
        return;
    particles->setPosition(at);
    particles->resetSystem();
    // The node removes itself when the last particle is gone, so callers need not keep track of
    // it.
    particles->setAutoRemoveOnFinish(true);
    parent->addChild(particles, kTagParticle, kTagParticle);
}

float ScenarioLayer::friendlyPercent(int points, int lv) {
    const int threshold = DataManager::getFriendlyPerPt(lv);
    // Avoids a division by zero: a level without a threshold counts as full. Otherwise 30 points
    // of a threshold of 120 give 25.
    if (threshold <= 0)
        return 100.f;
    return static_cast<float>(points) / static_cast<float>(threshold) * 100.f;
}

// --- Creation ------------------------------------------------------------------------------------

ScenarioLayer* ScenarioLayer::create() {
    return eng::createObject<ScenarioLayer>();
}

// With levelStory the choice of story, and the marking of it as seen, is left to maxFriendly.
// Without it the boy's begin story plays, marks nothing and leads on to the lesson stage. In both
// cases the layer joins the scene before the story starts, because the flash and the ending search
// its parents.
eng::Scene* ScenarioLayer::createScene(bool levelStory) {
    eng::Scene* scene = eng::Scene::create();
    ScenarioLayer* layer = create();
    scene->addChild(layer);
    if (levelStory) {
        layer->maxFriendly(false);
        return scene;
    }
    DataManager* data = DataManager::getInstance();
    const int boy = data->getMainChara();
    const char* file =
        data->getCharaData().friendly == 4 ? "scenario/%d/begin3.plist" : "scenario/%d/begin.plist";
    layer->setScenario(eng::format(file, boy), boy, true);
    layer->showScenario();
    return scene;
}

bool ScenarioLayer::init() {
    if (!initWithColor(eng::Color4B(50, 50, 50, 127)))
        return false;
    eng::Director* director = eng::Director::getInstance();
    visibleSize = director->getVisibleSize();
    visibleOrigin = director->getVisibleOrigin();
    audioManager = AudioManager::getInstance();
    dataManager = DataManager::getInstance();
    tapEnabled = true;
    continueToAction = false;
    friendlyShown = false;
    actionCleared = false;
    endingShown = false;
    lastStoryShown = false;
    pages.clear();

    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // While taps are off the touch is not claimed, so it can go on to other listeners, such as
    // those of a popup.
    listener->onTouchBegan = [this](eng::Touch*, eng::Event*) { return tapEnabled; };
    listener->onTouchEnded = [this](eng::Touch*, eng::Event*) { onTapEnded(); };
    director->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);

    // Holds the nodes of the pages apart from popups laid on this layer, so restartWith can clear
    // a story with one call. Its offset by visibleOrigin lets page positions count from the
    // visible corner.
    contentLayer = eng::Layer::create();
    contentLayer->setPosition(visibleOrigin);
    addChild(contentLayer);
    showSkipBtn();
    return true;
}

// --- Pages ---------------------------------------------------------------------------------------

void ScenarioLayer::setScenario(const std::string& file, int defaultChara, bool continueAction) {
    queuePages(Config::readScenarioPages(file, defaultChara), continueAction);
}

// Appends to what is waiting: finishAction relies on this to show its result page before the end
// story. The flag, in contrast, is replaced, so the latest call decides where the story leads.
void ScenarioLayer::queuePages(std::vector<Config::ScenarioData> filePages, bool continueAction) {
    for (Config::ScenarioData& page : filePages)
        pages.push_back(std::move(page));
    // A story in the video popup can't be skipped. The test reads the parent, so the layer has to
    // be attached before its pages are queued.
    if (hostNamed(kHostMovieSmall)) {
        if (eng::Node* skip = contentLayer->getChildByTag(kTagSkipMenu))
            skip->setVisible(false);
    }
    continueToAction = continueAction;
}

void ScenarioLayer::showScenario() {
    if (pages.empty()) {
        endScenario();
        return;
    }
    // There is a page to show, so the story is running and its next end may be routed again.
    endRouted = false;
    const Config::ScenarioData page = pages.front();

    // A page that names the tune already playing lets it run on instead of starting it over.
    if (!page.bgm.empty() && page.bgm != audioManager->getNowPlayBgm())
        audioManager->playBgm(page.bgm);

    // A "white" page shows nothing of its own: it starts the flash and is dropped, and the flash
    // calls showScenario for the page behind it. The remembered face is cleared together with the
    // boy's sprite, so the next page doesn't take the face for one still on screen.
    if (page.bg == "white") {
        runFlashStart();
        contentLayer->removeChildByTag(Config::kTagTalkLayer);
        contentLayer->removeChildByName(kPictureName);
        contentLayer->removeChildByName(kBoyName);
        shownFace.clear();
        pages.pop_front();
        return;
    }

    showPage(page);
    // A page with a select entry stays at the front of the queue, so another call would show it
    // again.
    if (page.select.empty())
        pages.pop_front();
}

void ScenarioLayer::showPage(const Config::ScenarioData& page) {
    showBackground(page.bg);

    // Comes before the window is built, because it returns the name the window carries.
    const std::string speaker = showCharacter(page);
    eng::Sprite* frame = TalkWindow::addStoryWindow(contentLayer, speaker);

    if (!page.words.empty()) {
        // The player's own name goes in last, so no replacement can change it.
        std::string words = page.words;
        // An example for gender 0: "俺は{name}" first becomes "私は{name}" and then receives the name,
        // whose own characters stay as they were typed.
        strReplace(words, "%s", audioManager->getNickname());
        if (audioManager->getGender() == 0)
            strReplace(words, "俺", "私");
        strReplace(words, "{name}", audioManager->getFormName());
        TalkWindow::typeText(frame, words, TalkWindow::storyTextOrigin(frame));
    }

    if (!page.voice.empty())
        playPageVoice(page.voice);

    if (page.select.empty())
        TalkWindow::addNextMark(frame);
}

void ScenarioLayer::showBackground(const std::string& bg) {
    // An empty name keeps the present background, so a story file need name one only where it
    // changes.
    if (bg.empty())
        return;
    // The old background goes first; if the new picture can't be loaded, the layer's own colour is
    // what remains behind the page.
    contentLayer->removeChildByName(kBackgroundName);
    eng::Sprite* background = nullptr;
    if (bg == "black") {
        background = eng::Sprite::create();
        // A sprite created without a picture has no size of its own, so it gets the visible area
        // as its rectangle.
        background->setTextureRect(eng::Rect(0, 0, visibleSize.width, visibleSize.height));
        background->setColor(eng::Color3B::BLACK);
    } else {
        background = eng::Sprite::create("img/" + bg + ".jpg");
    }
    if (!background)
        return;
    background->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    contentLayer->addChild(background, 0, kBackgroundName);
}

// Brings the figure on stage in line with the page and returns the speaker's name, which may be
// empty. The stage holds either a boy's sprite, which can change its face, or a plain picture. The
// two are told apart by node name.
std::string ScenarioLayer::showCharacter(const Config::ScenarioData& page) {
    auto* boy = contentLayer->getChildByName<MainCharaSprite*>(kBoyName);
    const int number = pageBoy(page.charaNumber);
    std::string speaker;

    // A page without a figure leaves the present one standing but dims it, as someone else is
    // speaking or the text is narration.
    if (page.chara.empty()) {
        if (boy) {
            boy->colorOpacity(true);
        } else if (eng::Node* picture = contentLayer->getChildByName(kPictureName)) {
            picture->setColor(kDimmed);
        }
        if (!page.name.empty()) {
            speaker = page.name;
            strReplace(speaker, "%s", audioManager->getFormName());
        }
        return speaker;
    }

    contentLayer->removeChildByName(kPictureName);
    // The word "delete" is a command in this field, not a picture: it clears the stage and adds
    // nothing.
    const bool remove = page.chara == "delete";
    if (boy && remove) {
        contentLayer->removeChildByName(kBoyName);
        // A boy is on stage but the page gives no boy number, so a plain picture takes his place.
        shownFace.clear();
    } else if (boy && number < 1) {
        contentLayer->removeChildByName(kBoyName);
        shownFace.clear();
        addCharaPicture(page.chara);
    } else if (boy && number == boy->getNowNumber()) {
        // The same boy stays and at most changes his face: number 2 with "face3" becomes
        // "02_face3". An unchanged face is not set again, but the colour is restored in case an
        // earlier page dimmed him.
        if (shownFace != page.chara) {
            boy->charaFaceChange(eng::format("%02d_%s", number, page.chara.c_str()));
            shownFace = page.chara;
        }
        // Another boy, or the first one on an empty stage. A costume of 0 or more comes from the
        // page, a negative one means what he wears in the save; boy number 2 reads record 1.
        boy->colorOpacity(false);
    } else if (!remove && number > 0) {
        contentLayer->removeChildByName(kBoyName);
        const int costume =
            page.charaCos >= 0 ? page.charaCos : dataManager->getCharaData(number - 1).nowCostume;
        MainCharaSprite* sprite = MainCharaSprite::createNormal(page.chara, number, costume);
        // Filled again only once the new sprite exists, so it doesn't name a face that is not on
        // screen.
        shownFace.clear();
        if (sprite) {
            sprite->setPosition(visibleSize.width / 2, visibleSize.height / 2 - 100);
            sprite->setName(kBoyName);
            contentLayer->addChild(sprite, kTagScenarioChara, kTagScenarioChara);
            shownFace = page.chara;
        }
    } else if (!boy && !remove) {
        addCharaPicture(page.chara);
        // This picture brings its own sound and confetti. The branch is reached when no boy is on
        // stage and the page gives no boy number.
        if (page.chara == "friendly_max") {
            audioManager->playSound("se/08lesson_s_success.mp3");
            addConfetti(contentLayer, eng::Vec2(visibleSize.width / 2, visibleSize.height / 2));
        }
    }

    // A name on the page wins over the one in the boy's record: a page for boy number 1 with an
    // empty name shows the name from record 0. Over a black background the speaker stays empty.
    if (page.bg != "black") {
        if (page.name.empty() && number > 0)
            speaker = dataManager->getCharaData(number - 1).name;
        else if (!page.name.empty())
            speaker = page.name;
    }
    return speaker;
}

void ScenarioLayer::addCharaPicture(const std::string& chara) {
    eng::Sprite* picture = eng::Sprite::create("img/" + chara + ".png");
    if (picture) {
        picture->setPosition(visibleSize.width / 2, visibleSize.height / 2);
        picture->setName(kPictureName);
        contentLayer->addChild(picture, kTagScenarioChara, kTagScenarioChara);
    }
}

void ScenarioLayer::playPageVoice(const std::string& voice) {
    audioManager->playVoice(voiceFile(voice, audioManager->getGender()));
}

std::string ScenarioLayer::voiceFile(const std::string& voice, int gender) {
    if (voice.empty())
        return "";
    if (gender == 0) {
        // The boys' first greeting has a second take for a sister.
        for (int boy = 0; boy < 3; ++boy) {
            // For gender 0 "boy1_00.mp3" becomes "voice/boy1_01.mp3"; other files, and other
            // genders, just get the folder in front.
            if (voice == eng::format("boy%d_00.mp3", boy))
                return eng::format("voice/boy%d_01.mp3", boy);
        }
    }
    return "voice/" + voice;
}

void ScenarioLayer::onTapEnded() {
    if (TalkWindow::completeTyping(contentLayer))
        return;
    // Tested again although the touch was accepted, because taps may have been switched off
    // between its beginning and its end.
    if (!tapEnabled)
        return;
    contentLayer->removeChildByTag(kTagResultPicture);
    TalkWindow::advance(this, kTapDelay, [this] { showScenario(); });
}

void ScenarioLayer::showSkipBtn() {
    // Removes an earlier button first, so that the method can be called again without leaving two.
    contentLayer->removeChildByTag(kTagSkipMenu);
    eng::MenuItemSprite* skip = SmallLayer::createButton("img/b_skip.png", AudioManager::kOpenSound,
                                                         [this](eng::MenuItem*) { onSkip(); });
    if (!skip)
        return;
    // Leaves 10 points to the right edge: with a visible width of 640 and a button 100 wide, the
    // centre lies at 640 - 50 - 10 = 580.
    skip->setPosition(visibleSize.width - skip->getContentSize().width / 2 - 10,
                      visibleSize.height - 48.5f);
    eng::Menu* menu = eng::Menu::createWithArray({skip});
    menu->setPosition(0, 0);
    contentLayer->addChild(menu, kTagSkipMenu, kTagSkipMenu);
}

void ScenarioLayer::onSkip() {
    // A tap advance still pending would end the story a second time.
    stopActionByTag(Config::kTagTalkTapAction);
    endScenario();
}

void ScenarioLayer::strReplace(std::string& text, const std::string& from, const std::string& to) {
    MainCharaSprite::strReplaceTxt(text, from, to);
}

// --- The white flash -----------------------------------------------------------------------------

eng::Scene* ScenarioLayer::ownScene() const {
    for (eng::Node* node = getParent(); node; node = node->getParent()) {
        if (auto* scene = dynamic_cast<eng::Scene*>(node))
            return scene;
    }
    return nullptr;
}

void ScenarioLayer::runFadeWhite(bool enableTaps) {
    tapEnabled = false;
    // The root layer of the player's own scene: during a scene fade the running scene may be
    // another one, and the flash must not die with it.
    eng::Node* root = this;
    if (eng::Scene* scene = ownScene()) {
        for (eng::Node* child : scene->getChildren()) {
            // A scene can have its camera among its children, so the first child that is not a
            // camera is taken.
            if (!dynamic_cast<eng::Camera*>(child)) {
                root = child;
                break;
            }
        }
    }

    SmallLayer* flash = SmallLayer::addTo(root, Config::kTagFadeWhite, visibleOrigin);
    // Hides the popup layer's own colour, so that only the white sprite is seen fading.
    flash->setOpacity(0);

    eng::Sprite* white = eng::Sprite::create();
    white->setTextureRect(eng::Rect(0, 0, visibleSize.width, visibleSize.height));
    white->setAnchorPoint(eng::Vec2(0, 0));
    white->setPosition(0, 0);
    white->setOpacity(0);
    flash->addChild(white);

    // The fade runs on a node under the root, which can outlive this player. The weak pointer then
    // reports it gone, and the callback leaves its members alone and just removes the flash.
    std::weak_ptr<const void> alive = lifeline.watch();
    white->runAction(
        eng::Sequence::create({eng::FadeIn::create(kFlashHalf), eng::FadeOut::create(kFlashHalf),
                               eng::CallFunc::create([this, alive, root, enableTaps] {
                                   if (!alive.expired()) {
                                       // The layer begins half transparent (127); after its first
                                       // flash it is solid.
                                       setOpacity(255);
                                       tapEnabled = enableTaps;
                                   }
                                   root->removeChildByTag(Config::kTagFadeWhite);
                               })}));
}

// Three steps on one clock: the flash starts at 0 s, the next page is built at 1.1 s, and taps
// return at 2.0 s when the white is gone.
void ScenarioLayer::runFlashStart() {
    runAction(eng::Sequence::create({eng::CallFunc::create([this] { runFadeWhite(true); }),
                                     eng::DelayTime::create(kFlashLead),
                                     eng::CallFunc::create([this] { showScenario(); })}));
}

// --- Story flow ----------------------------------------------------------------------------------

eng::Node* ScenarioLayer::host() const {
    return getParent();
}

// Answers false for a layer without a parent, so a true answer also tells the caller that the host
// exists.
bool ScenarioLayer::hostNamed(const char* name) const {
    return host() && host()->getName() == name;
}

void ScenarioLayer::endScenario() {
    // The skip button and a tap can both lead here; the first one decides. The guard opens again
    // when showScenario has a page to show, when restartWith begins a new story, and after the
    // friendship gauge.
    if (endRouted)
        return;
    endRouted = true;

    audioManager->playBgm(kHomeBgm);
    eng::Node* owner = host();

    if (dataManager->getTutorialState() <= kTutorialLastState) {
        if (owner && owner->getTag() == Config::kTagOpeningScene) {
            // Skipping the opening jumps ahead instead of ending it: of 100 waiting pages 60 are
            // dropped and the story goes on with the rest. A later skip finds 40 or fewer and
            // passes this block.
            if (pages.size() > kOpeningSkipTail) {
                while (pages.size() > kOpeningSkipTail)
                    pages.pop_front();
                showScenario();
                return;
            }
            if (auto* opening = dynamic_cast<OpeningScene*>(owner))
                opening->load();
        } else {
            dataManager->setTutoFlg(true);
        }
    }

    if (endingShown) {
        tapEnabled = false;
        SmallLayer::addTo(this, Config::kTagSmallLayerSub, visibleOrigin);
        return;
    }

    if (hostNamed(kHostAlbumSmall)) {
        dataManager->setReloadFlg(true);
        return;
    }

    if (hostNamed(kHostMovieSmall)) {
        tapEnabled = false;
        if (auto* popup = dynamic_cast<SmallLayer*>(owner))
            popup->showMovieWindow();
        if (eng::Node* window = owner->getChildByName("MovieWaku"))
            window->setPosition(window->getPosition() + visibleOrigin);
        return;
    }

    // Tested before the lesson result, so a begin story leads to the stage whatever getActionEnd
    // holds.
    if (continueToAction) {
        runAction(eng::CallFunc::create([] {
            eng::Director::getInstance()->replaceSceneWithFade(1.0f, ActionLayer::createScene(),
                                                               Config::kFadeColor);
        }));
        return;
    }

    // maxFriendly sets this value to 0, so a main story it started passes this block and reaches
    // the scene change at the bottom.
    if (dataManager->getActionEnd() != 0) {
        if (hostNamed(kHostAction)) {
            tapEnabled = false;
            SmallLayer* popup = SmallLayer::addTo(this, Config::kTagSmallLayerSub, visibleOrigin);
            // On the stage the window depends on how far the player has come: a failed lesson, a
            // cleared one before the last story, and then the time after the last story. The last
            // case leads to the ending if the level is 5 and everything is clear, otherwise home.
            if (!actionCleared) {
                popup->showActionNotClearWindow();
            } else if (!lastStoryShown) {
                popup->showActionClearWindow();
            } else if (dataManager->getCharaData().friendly == kLastLevel &&
                       dataManager->isAllClear()) {
                // The popup laid down above would cover the ending. The taps switched off with it
                // return when the flash of showEnding is over.
                removeChildByTag(Config::kTagSmallLayerSub);
                showEnding();
            } else {
                actionEndReplace();
                popup->showActionClearWindow();  // shown during the fade home
            }
        } else if (hostNamed(kHostShop) && !friendlyShown) {
            // The first end of a gift story shows the gauge. The next tap finds the queue empty
            // and comes back here, and with this flag set it goes on to one of the branches below.
            friendlyShown = true;
            friendlyAction();
            endRouted = false;  // the next tap ends the gift story for good
        } else if (dataManager->isAllClear()) {
            if (dataManager->getLvUpFlg()) {
                dataManager->setLvUpFlg(false);
                Config::CharaData record = dataManager->getCharaData();
                record.friendlyPer = DataManager::getFriendlyPerPt(record.friendly) - 5;
                record.friendly -= 1;
                dataManager->charaDataUpdate(record);
            }
            showEnding();
        } else {
            if (dataManager->getLvUpFlg() && hostNamed(kHostShop)) {
                if (auto* shop = dynamic_cast<ShopLayer*>(host()))
                    shop->lvUpReplace();
            }
            // Removal waits in an action, so the layer still exists while this method and its
            // callers finish.
            runAction(eng::RemoveSelf::create());
        }
        return;
    }

    // None of the hosts above applied. The layer lives on until the scene is exchanged, so taps
    // are switched off to keep the story from moving.
    tapEnabled = false;
    eng::Director::getInstance()->replaceScene(DummyScene::createScene());
}

// Chooses the story for the present friendship level. A main story plays if it has not been seen,
// is marked at once and does not lead to the stage; otherwise a begin story of the boy plays and
// leads there. With the flash the first page appears after 1.1 s, without it at once.
void ScenarioLayer::maxFriendly(bool withFlash) {
    dataManager->setLvUpFlg(false);
    dataManager->setActionEnd(0);

    const int level = dataManager->getCharaData().friendly;
    const int boy = dataManager->getMainChara();
    std::string file = eng::format("scenario/%d/begin.plist", boy);
    bool continueAction = true;
    // The story numbers keep apart: 1 to 3 are the boys' stories at level 1, 4 to 6 belong to
    // levels 2 to 4 and are shared by the boys, 7 to 9 are the last stories and 10 is the ending.
    if (level == 1) {
        if (dataManager->getStory(boy + 1) == 0) {
            dataManager->setStoryDate(boy + 1);
            file = eng::format("scenario/main0_%d.plist", boy);
            continueAction = false;
        }
    } else if (level >= 2 && level <= 4) {
        // Level 2 checks story 4 and plays main1; level 4 checks story 6 and plays main3, and once
        // that has been seen it takes begin3.
        if (dataManager->getStory(level + 2) == 0) {
            dataManager->setStoryDate(level + 2);
            file = eng::format("scenario/main%d.plist", level - 1);
            continueAction = false;
        } else if (level == 4) {
            file = eng::format("scenario/%d/begin3.plist", boy);
        }
    } else if (level == kLastLevel) {
        file = eng::format("scenario/%d/begin4.plist", boy);
    }
    // Saved after the story is marked, so a crash cannot lose the mark.
    dataManager->save();

    setScenario(file, -1, continueAction);
    if (withFlash)
        runFlashStart();
    else
        showScenario();
}

void ScenarioLayer::finishAction(bool cleared) {
    tapEnabled = false;
    // Kept for endScenario, which chooses the result window by it after the pages are through.
    actionCleared = cleared;
    if (eng::Node* skip = contentLayer->getChildByTag(kTagSkipMenu))
        skip->setVisible(false);

    const int boy = dataManager->getMainChara();
    const int level = dataManager->getCharaData().friendly;
    const char* pattern = level == 5   ? "scenario/%d/end4.plist"
                          : level == 4 ? "scenario/%d/end3.plist"
                                       : "scenario/%d/end.plist";
    const std::string file = eng::format(pattern, boy);

    // Read once: the result page takes its background, a cleared stage queues the rest.
    std::vector<Config::ScenarioData> endPages = Config::readScenarioPages(file, boy);
    Config::ScenarioData result;
    // The result page needs a background even if the end file gives no pages or its first page
    // names none.
    result.bg =
        !endPages.empty() && !endPages.front().bg.empty() ? endPages.front().bg : "scene_lesson01";
    // Keeps the index inside the table; for any other value the result page has no figure.
    if (boy >= 0 && boy < 3) {
        result.chara = kResultFaces[boy].chara;
        result.charaNumber = kResultFaces[boy].charaNumber;
    }
    result.charaCos = -1;
    result.words = "结果是………";
    result.no = 0;
    // Goes into the queue before the end pages, so the result is announced before the story goes
    // on.
    pages.push_back(result);

    eng::Sprite* picture = eng::Sprite::create(cleared ? "img/result01.png" : "img/result03.png");
    if (picture) {
        // Starts hidden at double size and shrinks to normal in the effect below. The anchor at
        // the top centre keeps it hanging from the upper edge while it shrinks.
        picture->setScale(2.f);
        picture->setAnchorPoint(eng::Vec2(0.5f, 1.f));
        picture->setPosition(visibleSize.width / 2, visibleSize.height);
        picture->setVisible(false);
        contentLayer->addChild(picture, kTagResultPicture, kTagResultPicture);
    }
    // After a failed lesson nothing follows the result page, so the next tap finds the queue empty
    // and endScenario opens the window for a lesson not cleared.
    if (cleared)
        queuePages(std::move(endPages), false);

    audioManager->playBgm(kStoryBgm);

    auto effect = [this, cleared] {
        // Looked up by tag when the effect runs; null if the picture could not be loaded, and then
        // the sounds and other effects still play.
        eng::Node* shown = contentLayer->getChildByTag(kTagResultPicture);
        if (cleared) {
            audioManager->playSound("se/07action_clear.mp3");
            if (shown) {
                shown->setVisible(true);
                shown->runAction(eng::ScaleTo::create(0.2f, 1.f));
            }
            const eng::Size& size = getContentSize();
            addConfetti(contentLayer, eng::Vec2(size.width / 2, size.height / 2));
        } else {
            audioManager->playSound("se/10failure.mp3");
            if (shown)
                shown->setVisible(true);
            if (eng::Sprite* down = eng::Sprite::create("img/friendly_down.png")) {
                down->setPosition(visibleSize.width / 2, visibleSize.height / 2);
                contentLayer->addChild(down, kTagFriendlyDown, kTagFriendlyDown);
            }
            if (shown)
                shown->runAction(eng::ScaleTo::create(0.2f, 1.f));
        }
    };
    // The flash was started with taps left off, so they are switched on here. A cleared lesson
    // moves on to its first end page by itself; a failed one waits for a tap.
    auto final = [this, cleared] {
        tapEnabled = true;
        if (cleared)
            showScenario();
    };
    // The result page appears at 1.1 s, the picture and sound at 2.6 s, and taps return at 3.8 s.
    // The page is built under the white, and the pause after it lets the flash end before the
    // result shows.
    runAction(eng::Sequence::create({eng::CallFunc::create([this] { runFadeWhite(false); }),
                                     eng::DelayTime::create(kFlashLead),
                                     eng::CallFunc::create([this] { showScenario(); }),
                                     eng::DelayTime::create(1.5f), eng::CallFunc::create(effect),
                                     eng::DelayTime::create(1.2f), eng::CallFunc::create(final)}));
}

// Shows the friendship gauge rising by what the gift earned. It reads the record as it stands
// after the gift and works back to the value before it.
void ScenarioLayer::friendlyAction() {
    contentLayer->removeChildByTag(kTagSkipMenu);
    const Config::CharaData record = dataManager->getCharaData();

    eng::Sprite* header = eng::Sprite::create("img/header.png");
    eng::Sprite* frame = eng::Sprite::create("img/friend_gauge.png");
    // Everything in the gauge is placed relative to these two sprites, so without either of them
    // the whole header is left out.
    if (header && frame) {
        header->setAnchorPoint(eng::Vec2(0.5f, 1.f));
        header->setPosition(visibleSize.width / 2, visibleSize.height);
        contentLayer->addChild(header, kTagHeader, kTagHeader);

        frame->setPosition(header->getContentSize().width / 2, 0);
        header->addChild(frame);
        const eng::Vec2 f = frame->getPosition();
        const eng::Size fs = frame->getContentSize();

        if (eng::Sprite* mood =
                eng::Sprite::create(eng::format("img/mental%02d.png", record.condition))) {
            // Lines up the left edges: a frame centred at 320 and 400 wide begins at 120, and a
            // mood picture 60 wide is centred at 150.
            mood->setPosition(f.x - fs.width / 2 + mood->getContentSize().width / 2, f.y);
            header->addChild(mood);
        }
        const eng::Vec2 barAt(f.x + 33, f.y - 1);
        if (eng::Sprite* zero = eng::Sprite::create("img/gauge_min_zero.png")) {
            zero->setPosition(barAt);
            header->addChild(zero);
        }

        const int friendly = record.friendly;
        // While a level-up is pending the record already holds the new level, so the gain is
        // worked out with the level before it.
        const int earned = 3 * DataManager::getActionFriendlyPerPt(
                                   dataManager->getLvUpFlg() ? friendly - 1 : friendly);
        // With 50 points now, 30 of them earned, and a threshold of 100, the bar runs from 20 to
        // 50.
        const float from = friendlyPercent(record.friendlyPer - earned, friendly);
        const float to = friendlyPercent(record.friendlyPer, friendly);
        if (eng::ProgressTimer* bar =
                eng::ProgressTimer::create(eng::Sprite::create("img/gauge_mini01_max.png"))) {
            bar->setType(eng::ProgressTimer::Type::BAR);
            // Midpoint and change rate together make the bar grow from left to right at full
            // height.
            bar->setMidpoint(eng::Vec2(0, 0));
            bar->setBarChangeRate(eng::Vec2(1, 0));
            bar->setPercentage(from);
            bar->setPosition(barAt);
            bar->setName("timer");
            header->addChild(bar);
            // The callback needs just the audio manager, so it captures that pointer and not this
            // layer.
            AudioManager* audio = audioManager;
            bar->runAction(eng::Sequence::create(
                {eng::DelayTime::create(0.4f),
                 eng::CallFunc::create([audio] { audio->playSound("se/12loveup.mp3"); }),
                 eng::ProgressFromTo::create(0.3f, from, to)}));
        }

        if (eng::Label* caption = GameLabel::create("親密度", 23, COLOR_FRIENDLY)) {
            caption->setPosition(f.x - 50, f.y + 24);
            header->addChild(caption);
            if (eng::Label* level =
                    GameLabel::create(eng::format("Lv.%d", friendly), 23, COLOR_TEXT)) {
                level->setName("fLabel");
                level->setPosition(caption->getPositionX() + caption->getContentSize().width,
                                   caption->getPositionY());
                header->addChild(level);
            }
        }

        if (eng::Label* gain = eng::Label::createWithCharMap("img/number.png", 25, 25, '0')) {
            // The map starts at '0', and ':' follows '9' in ASCII, so it picks the eleventh tile
            // of the picture. A gain of 30 is written ":30".
            gain->setString(":" + std::to_string(earned));
            gain->setAnchorPoint(eng::Vec2(1.f, 0.f));
            gain->setPosition(f.x + fs.width / 2 + 5, f.y + fs.height / 2);
            header->addChild(gain);
            gain->runAction(eng::Sequence::create(
                {eng::MoveBy::create(0.8f, eng::Vec2(0, 5)), eng::RemoveSelf::create()}));
        }
    }

    if (eng::Sprite* picture = eng::Sprite::create("img/friendly.png")) {
        picture->setPosition(visibleSize.width / 2, visibleSize.height / 2);
        contentLayer->addChild(picture, kTagFriendlyPicture, kTagFriendlyPicture);
    }
    // With the queue empty, the next tap leads to endScenario instead of to another page.
    pages.clear();
}

// On the lesson stage the stage changes the scene itself; under any other host the player removes
// itself and asks for a reload.
void ScenarioLayer::actionEndReplace() {
    if (hostNamed(kHostAction)) {
        if (auto* stage = dynamic_cast<ActionLayer*>(host()))
            stage->replaceGameScene();
        return;
    }
    runAction(eng::RemoveSelf::create());
    dataManager->setReloadFlg(true);
}

// Reuses the player for another story. Clearing contentLayer also takes the skip button and the
// boy's sprite away, so the button is made again and the remembered face is emptied. The flash
// comes last because it shows the first page of the queue filled here.
void ScenarioLayer::restartWith(const std::string& file) {
    endRouted = false;  // a new story, with an end of its own
    pages.clear();
    contentLayer->removeAllChildren();
    shownFace.clear();
    setScenario(file, -1, false);
    showSkipBtn();
    runFlashStart();
}

void ScenarioLayer::showLastStory() {
    // Read by endScenario: once it is set, the end of this story leads to the ending or home
    // instead of to the clear window.
    lastStoryShown = true;
    const int boy = dataManager->getMainChara();
    // Boy 2 marks story 9 and plays "scenario/main4_2.plist".
    dataManager->setStoryDate(boy + kStoryLast);
    dataManager->save();  // the mark must survive a crash during the story
    restartWith(eng::format("scenario/main4_%d.plist", boy));
}

void ScenarioLayer::showEnding() {
    // Once set, the end of the story stops at the popup in endScenario, before the host or the
    // lesson result is looked at.
    endingShown = true;
    dataManager->setStoryDate(kStoryEnding);
    dataManager->save();  // the mark must survive a crash during the story
    restartWith("scenario/ending.plist");
}
