// DataManager: the whole game state and the game rules that change it.
// One object, created on first use and never destroyed; main thread only. The state persists in
// "data.plist" in the writable directory. Setters only store; the rule operations that say so
// save by themselves, and nothing reaches the disk before the save gate opens (tutorial finished
// and a boy chosen). Failures are reported through the failed-check convention and play goes on.
#pragma once

#include <string>
#include <vector>

#include "Config.h"
#include "engine/Types.h"
#include "engine/Value.h"

class DataManager {
public:
    // Created on first use. destroyInstance ends it, so that the next getInstance starts from
    // the defaults (tests start each case so).
    static DataManager* getInstance();
    static void destroyInstance();
    virtual ~DataManager();

    // --- Accessors (in the order of the save data's table) ---------------------------------------
    virtual int getOpFlg() const { return opFlg; }
    virtual void setOpFlg(int v) { opFlg = v; }
    virtual int getTutorialState() const { return tutorialState; }
    virtual void setTutorialState(int v) { tutorialState = v; }
    virtual int getStartGameDate() const { return startGameDate; }
    virtual void setStartGameDate(int v) { startGameDate = v; }
    virtual int getMainChara() const { return mainChara; }
    virtual void setMainChara(int v) { mainChara = v; }
    virtual int getCoin() const { return coin; }
    virtual void setCoin(int v) { coin = v; }
    virtual int getLessonNum() const { return lessonNum; }
    virtual int getLessonNumTime() const { return lessonNumTime; }
    virtual bool getReloadFlg() const { return reloadFlg; }
    virtual void setReloadFlg(bool v) { reloadFlg = v; }
    virtual bool getLessonFlg() const { return lessonFlg; }
    virtual void setLessonFlg(bool v) { lessonFlg = v; }
    virtual int getNadeNum() const { return nadeNum; }
    virtual int getNadeNumTime() const { return nadeNumTime; }
    virtual int getActionEnd() const { return actionEnd; }
    virtual void setActionEnd(int v) { actionEnd = v; }
    virtual bool getTutoFlg() const { return tutoFlg; }
    virtual void setTutoFlg(bool v) { tutoFlg = v; }
    virtual bool getLvUpFlg() const { return lvUpFlg; }
    virtual void setLvUpFlg(bool v) { lvUpFlg = v; }
    virtual bool getCoinGetFlg() const { return coinGetFlg; }
    virtual void setCoinGetFlg(bool v) { coinGetFlg = v; }
    virtual bool getCostumeChangeFlg() const { return costumeChangeFlg; }
    virtual void setCostumeChangeFlg(bool v) { costumeChangeFlg = v; }
    virtual bool getCharaDataGet() const { return charaDataGet; }
    virtual void setCharaDataGet(bool v) { charaDataGet = v; }
    virtual int getLastLoginBonusTime() const { return lastLoginBonusTime; }
    virtual void setLastLoginBonusTime(int v) { lastLoginBonusTime = v; }
    virtual int getTotalLogin() const { return totalLogin; }
    virtual void setTotalLogin(int v) { totalLogin = v; }
    virtual int getToyFeverItem() const { return toyFeverItem; }
    virtual int getHandFeverItem() const { return handFeverItem; }
    virtual int getConditionKeepItem() const { return conditionKeepItem; }
    virtual int getToyFeverTime() const { return toyFeverTime; }
    virtual bool getHandFeverFlg() const { return handFeverFlg; }
    virtual void setHandFeverFlg(bool v) { handFeverFlg = v; }
    virtual int getConditionKeepTime() const { return conditionKeepTime; }
    virtual int getToyNum() const { return toyNum; }
    virtual void setToyNum(int v) { toyNum = v; }
    virtual float getAudioVoiceTime() const { return audioVoiceTime; }
    virtual void setAudioVoiceTime(float v) { audioVoiceTime = v; }
    virtual bool getRestToyFlg() const { return restToyFlg; }
    virtual void setRestToyFlg(bool v) { restToyFlg = v; }
    virtual int getReviewVersion() const { return reviewVersion; }
    virtual void setReviewVersion(int v) { reviewVersion = v; }
    virtual int getAdVisible() const { return adVisible; }
    virtual void setAdVisible(int v) { adVisible = v; }
    virtual int getPopUpVersion() const { return popUpVersion; }
    virtual void setPopUpVersion(int v) { popUpVersion = v; }
    virtual int getReviewFlg() const { return reviewFlg; }
    virtual void setReviewFlg(int v) { reviewFlg = v; }
    virtual int getSnsItemTime() const { return snsItemTime; }
    virtual int getAdInstNum() const { return adInstNum; }
    virtual void setAdInstNum(int v) { adInstNum = v; }
    virtual int getAdMovieItemFlg() const { return adMovieItemFlg; }
    virtual void setAdMovieItemFlg(int v) { adMovieItemFlg = v; }
    virtual int getAdMovieNum() const { return adMovieNum; }
    virtual void setAdMovieNum(int v) { adMovieNum = v; }
    virtual bool getSnsItemTimeFlg() const { return snsItemTimeFlg; }
    virtual void setSnsItemTimeFlg(bool v) { snsItemTimeFlg = v; }
    virtual bool getMovieGiveFlg() const { return movieGiveFlg; }
    virtual void setMovieGiveFlg(bool v) { movieGiveFlg = v; }

    // --- The save file ---------------------------------------------------------------------------
    // A file that cannot be opened or read now (no free descriptor, an I/O or access error) is
    // no damaged save: the state in memory stays, the log says so once, and the next load or
    // save tries again. A file read whole that holds no save (or something that is no file in
    // its place) leaves the state as it is and is kept aside by the next save.
    void load();
    // Writes the state once the save gate is open. A damaged file is first copied to
    // "data.plist.broken" beside it, and replaced only once the copy is in place (something
    // that is no file is moved there), so the progress it holds is not lost. While
    // hasUnreadSave(), the save first tries to read the file, and writes nothing until it can.
    void save();
    // True after a save that tried to write the file and failed, until one succeeds; the file
    // then holds an older state than memory.
    bool lastSaveFailed() const { return saveFailed; }
    // True while "data.plist" is there but no load has read it yet: the state holds none of the
    // player's save, so nothing may take it for a first run or write over it.
    bool hasUnreadSave() const { return file == SaveFile::Unreadable && !holdsSave; }
    // Stores the dictionary's value for `key` into `field` when the key is there and readable.
    static void valueMapSet(const eng::ValueMap& map, const std::string& key, int& field);
    static void valueMapSet(const eng::ValueMap& map, const std::string& key, std::string& field);

    // --- Records ---------------------------------------------------------------------------------
    Config::CharaData getCharaData() const;  // the main boy's
    Config::CharaData getCharaData(int i) const;
    std::vector<Config::CharaData> getCharaList() const;
    static Config::CharaData initCharaData();
    static std::vector<Config::CharaData> initCharaList();
    void charaDataUpdate(Config::CharaData r);
    void charaCostumeUpdate(Config::CharaData r, int i);
    // A boy number safe to index the records with, whatever a save file held: the one reads
    // and every picture or file name built from getMainChara use.
    static int charaIndex(int i);

    // --- Stories, dates and progress -------------------------------------------------------------
    static std::string getStoryFile(int i);
    static std::string getStoryTitle(int i);
    static std::string getItemPresentTitle(int i);
    static int today();
    void setStoryDate(int i);
    int getStory(int i) const;
    void addTutorialState();
    bool isSnsItem() const;
    void setSnsItemTime();

    // --- Lesson stamina and petting strokes ------------------------------------------------------
    bool useLessonNum();
    void addLessonNum(int n);
    std::string restLessonTime() const;
    bool useNadeNum();
    void addNadeNum(int n);
    std::string restNadeTime() const;

    // --- Levels and lesson gains -----------------------------------------------------------------
    static int getFriendlyPerPt(int lv);
    // A failed or abandoned stage drops the level it reached.
    static Config::CharaData levelTakenBack(Config::CharaData r);
    static int getActionFriendlyPerPt(int lv);
    static int getActionLvPt(int i);
    static int getActionLv(int pt);
    Config::LessonPt getLessonPt(Config::kTag kind) const;

    // --- Items -----------------------------------------------------------------------------------
    int haveItem(Config::GameItem it) const;
    int useItemTime(Config::GameItem it) const;
    void useItem(Config::GameItem it);
    void addItem(Config::GameItem it);

    // --- Toys, boys and colours ------------------------------------------------------------------
    void addSleepToy();
    void toyNumSet(int n);
    int coinPrice() const;
    int nextChara() const;
    bool nextCharaOK() const;
    bool isAllClear() const;
    static eng::Color3B getVandrelColor(int i);
    std::string getActionChara(int n, int kind) const;

    // --- Balance and text tables -----------------------------------------------------------------
    static const int FRIENDLY_PER_POINT[5];
    static const int ACTION_FRIENDLY_PER_POINT[5];
    static const int ACTION_LV_POINT[20];
    static const float LV_MAG[20];
    static const float CONDITION_MAG[4];
    static const std::string STORY_FILE[11];
    static const std::string STORY_TITLE[11];
    static const std::string SCENARIO_PRESENT_TITLE[9];

private:
    DataManager();
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    struct IntKey {
        const char* key;
        int DataManager::*field;
    };
    struct CharaKey {
        const char* format;  // "%d" stands for the boy
        int Config::CharaData::*field;
    };
    static const std::vector<IntKey>& scalarKeys();
    static const std::vector<CharaKey>& charaKeys();
    static std::string saveFilePath();
    // True for a boy number a record can be written to; else warns that `operation` did nothing.
    static bool writableChara(int i, const char* operation);
    int* itemCount(Config::GameItem it);

    // What the last load or save met at data.plist.
    enum class SaveFile {
        Good,        // read or written, or not there
        Unreadable,  // there, but could not be read (a passing fault)
        Damaged,     // read whole, and no save in it
        NotAFile,    // a directory, FIFO or the like, or a symbolic link to nothing
    };
    void reportFile(SaveFile found, const std::string& error);
    // Keeps a damaged data.plist under "data.plist.broken"; false when it could not.
    bool keepDamagedFileAside(const std::string& path);

    int endTime = 0;
    SaveFile file = SaveFile::Good;
    bool holdsSave = false;  // a load has read data.plist (or found none), or a save wrote it
    std::vector<Config::CharaData> charaList;
    int story[11] = {};

    int opFlg = 0;
    int tutorialState = 0;
    int startGameDate = 0;
    int mainChara = 0;
    int coin = 196;
    int lessonNum = 3;
    int lessonNumTime = 0;
    bool reloadFlg = false;
    bool lessonFlg = false;
    int nadeNum = 5;
    int nadeNumTime = 0;
    int actionEnd = 1;
    bool tutoFlg = false;
    bool lvUpFlg = false;
    bool coinGetFlg = false;
    bool costumeChangeFlg = false;
    bool charaDataGet = false;
    int lastLoginBonusTime = 0;
    int totalLogin = 0;
    int toyFeverItem = 0;
    int handFeverItem = 0;
    int conditionKeepItem = 0;
    int toyFeverTime = 0;
    bool handFeverFlg = false;
    int conditionKeepTime = 0;
    int toyNum = 0;
    float audioVoiceTime = 0.f;
    bool restToyFlg = false;
    int reviewVersion = 0;
    int adVisible = 0;
    int popUpVersion = 0;
    int reviewFlg = 0;
    int snsItemTime = 0;
    int adInstNum = 0;
    int adMovieItemFlg = 0;
    int adMovieNum = 0;
    bool snsItemTimeFlg = false;
    bool movieGiveFlg = false;
    bool saveFailed = false;
};
