// The scenario player's tests: a running scene with a host layer, scenario files written on the
// spot, and a player added to the host as the game's screens add it.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "AudioManager.h"
#include "AudioRecorder.h"
#include "Config.h"
#include "DataManager.h"
#include "Harness.h"
#include "ScenarioLayer.h"
#include "engine/Director.h"

// One entry of a page dictionary.
inline std::string key(const std::string& k, const std::string& v) {
    return "<key>" + k + "</key><string>" + v + "</string>";
}
inline std::string key(const std::string& k, int v) {
    return "<key>" + k + "</key><integer>" + std::to_string(v) + "</integer>";
}

class ScenarioFixture : public ::testing::Test {
protected:
    ScenarioFixture() {
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        hostLayer = eng::Layer::create();
        scene->addChild(hostLayer);
        harness.stepFrames(1);
    }

    DataManager* data() const { return DataManager::getInstance(); }
    AudioManager* audio() const { return AudioManager::getInstance(); }

    // A scenario file of the given page dictionaries' inner XML; returns its full path.
    std::string writePages(const std::string& name, const std::vector<std::string>& pages) const {
        const std::string path = harness.writableDir() + name;
        std::ofstream out(path, std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<array>\n";
        for (const std::string& page : pages)
            out << "<dict>" << page << "</dict>\n";
        out << "</array>\n</plist>\n";
        return path;
    }

    // A player on the host at tag 73 (on `parent` when given).
    ScenarioLayer* addPlayer(eng::Node* parent = nullptr) {
        ScenarioLayer* player = ScenarioLayer::create();
        (parent ? parent : hostLayer)
            ->addChild(player, Config::kTagScenarioLayer, Config::kTagScenarioLayer);
        return player;
    }

    // The boy raised now, his level and the costume he wears.
    void raise(int boy, int friendly, int friendlyPer = 0, int costume = 0) const {
        data()->setMainChara(boy);
        Config::CharaData record = data()->getCharaData(boy);
        record.friendly = friendly;
        record.friendlyPer = friendlyPer;
        record.nowCostume = costume;
        data()->charaCostumeUpdate(record, boy);
    }
    // The tutorial finished (the state routes read) and the save gate open.
    void finishTutorial() const {
        data()->setTutorialState(35);
        data()->setOpFlg(1);
    }

    size_t played(testkit::AudioCall::Kind kind, const std::string& file) const {
        size_t n = 0;
        for (const testkit::AudioCall& call : harness.audio()->callsOf(kind))
            n += call.file == file;
        return n;
    }
    size_t soundsPlayed(const std::string& file) const {
        return played(testkit::AudioCall::Kind::PlayEffect, file);
    }

    // Taps the middle of the screen and lets the 0.2 s advance run.
    void tapAndAdvance() {
        harness.tap(eng::Vec2(300, 600));
        harness.stepFrames(7);
    }
    // Lets the typing end, then taps on to the next page.
    void nextPage() {
        harness.stepSeconds(3);
        tapAndAdvance();
    }

    testkit::Harness harness;
    eng::Scene* scene = nullptr;
    eng::Layer* hostLayer = nullptr;
};
