// The settings as the front-end scripts use them, over a real preferences file: volumes in
// percent, mute, profiles, the story mode, the name tables, and the sound-settings metric.
#include "shell/settings.h"

#include "online/prefs_db.h"
#include "shell/user_data.h"
#include "shell_test_support.h"

namespace {

// Drives the settings mostly through the script functions and checks what they leave behind. The
// base fixture supplies the scratch folders, the file key and the log of game states; the settings
// are then created over them. Run executes script text and Eval returns a result as text, while
// GetPrefs reads or writes the stored values directly, either under a user's index or under
// kGlobal. Writing directly gets past the limits of the setters, which lets a test place damaged
// values. Values picks the states of one name out of the log, so tests clear the log before the
// step they look at.
class SettingsTest : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        shelltest::ShellTest::SetUp();
        // Comes after the base set-up, which points the user folder at the scratch folder and sets
        // the file key that the preferences need.
        mSettings = TSettings::CreateSettings();
    }
    void TearDown() override
    {
        TSettings::DeleteSettings();
        shelltest::ShellTest::TearDown();
    }

    // The fallback -99 is not a value these tests store, so an absent key cannot pass for a stored
    // one.
    int Global(const char* key) { return mSettings->GetPrefs()->GetInt(CV50::str(key), -99, CV50::TPrefsDB::kGlobal); }
    // Reopens the file, as the next start of the game does.
    void Restart() { mSettings = TSettings::CreateSettings(); }

    // Restart replaces this object, so a preferences pointer taken earlier has to be fetched again
    // afterwards.
    TSettings* mSettings = nullptr;
};

TEST_F(SettingsTest, AnEmptyDatabaseHasNoCurrentUser)
{
    // -1 stands for no user; the first profile created gets index 0.
    EXPECT_EQ(mSettings->GetCurrentUser(), -1);
    EXPECT_EQ(mSettings->GetCurrentUserName(), CV50::str(""));
    EXPECT_EQ(Eval("GetNumUsers()"), "0");
    EXPECT_EQ(Eval("GetSFXVolume() .. ' ' .. GetMusicVolume() .. ' ' .. GetVoxVolume()"), "90 75 90");
    EXPECT_TRUE(mSettings->IsVoiceoverEnabled());
}

TEST_F(SettingsTest, VolumesAreStoredInThousandthsAndReadInPercent)
{
    // Percent are held to 0 to 100 and stored times ten: 150 is stored as 1000 and read as 100.
    // Ten times the highest int would not fit an int, yet that row must also end at 1000.
    struct Case {
        const char* setter;
        int percent;
        const char* key;
        int stored;
        const char* getter;
        int read;
    } cases[] = {
        {"SetSFXVolume", 150, "soundlevel", 1000, "GetSFXVolume", 100},
        {"SetSFXVolume", -5, "soundlevel", 0, "GetSFXVolume", 0},
        {"SetMusicVolume", 40, "musiclevel", 400, "GetMusicVolume", 40},
        {"SetVoxVolume", 2147483647, "voxlevel", 1000, "GetVoxVolume", 100},
    };
    for (Case const& c : cases) {
        Run(std::string(c.setter) + "(" + std::to_string(c.percent) + ")");
        EXPECT_EQ(Global(c.key), c.stored) << c.setter << " " << c.percent;
        EXPECT_EQ(Eval(std::string(c.getter) + "()"), std::to_string(c.read)) << c.getter;
    }
    mSettings->GetPrefs()->SetInt(CV50::str("soundlevel"), 905, CV50::TPrefsDB::kGlobal, true);
    EXPECT_EQ(Eval("GetSFXVolume()"), "90") << "the remainder is dropped";
    // A damaged or edited file's value is held to 0 to 1000.
    for (auto [stored, read] : {std::pair{5000, "100"}, std::pair{-20, "0"}, std::pair{-2147483647 - 1, "0"}}) {
        // Written past the setter, so the limit checked here is the one applied on reading.
        mSettings->GetPrefs()->SetInt(CV50::str("soundlevel"), stored, CV50::TPrefsDB::kGlobal, true);
        EXPECT_EQ(Eval("GetSFXVolume()"), read) << stored;
    }

    // A muted user hears nothing, whatever is stored; the stored values stay.
    Run("CreateNewUser('Tansy'); ToggleSoundMute()");
    EXPECT_EQ(Eval("GetSFXVolume() .. ' ' .. GetMusicVolume() .. ' ' .. GetVoxVolume()"), "0 0 0");
    // The 400 comes from the 40 percent set in the table above; muting changes what is read, not
    // what is stored.
    EXPECT_EQ(Global("musiclevel"), 400);
}

TEST_F(SettingsTest, MutingTwiceRestoresTheStoredValue)
{
    // The switch is stored per user, so a profile is needed first; it gets index 0, the last
    // argument of the reads below.
    Run("CreateNewUser('Tansy')");
    mStates.clear();
    Run("ToggleSoundMute()");
    EXPECT_EQ(mSettings->GetPrefs()->GetInt(CV50::str("soundoff"), -1, 0), 1);
    EXPECT_EQ(CV50::TGameState::GetInstance()->GetState(CV50::str("mute")), CV50::str("1"));
    Run("ToggleSoundMute()");
    EXPECT_EQ(mSettings->GetPrefs()->GetInt(CV50::str("soundoff"), -1, 0), 0);
    EXPECT_EQ(CV50::TGameState::GetInstance()->GetState(CV50::str("mute")), CV50::str("0"));
    EXPECT_EQ(Values("MusicOff"), (std::vector<std::string>{"1", "0"}));
    // Reading after a reopening shows that the second toggle reached the file; a lost value would
    // give the fallback -1.
    Restart();
    EXPECT_EQ(mSettings->GetPrefs()->GetInt(CV50::str("soundoff"), -1, 0), 0) << "committed";
}

// The file is the player's: a stored switch is held to 0 or 1 with one line naming the key and
// the value as stored, so that muting, the metric and the toggle agree on what it means, and
// toggling the highest int overflows nothing. Only an absent one falls back silently.
TEST_F(SettingsTest, AStoredSwitchIsHeldToItsMeaningWithOneLine)
{
    // Numbers outside the range move to its nearer end, so 1e30 counts as 1, while text that is no
    // number counts as not muted.
    const struct {
        const char* stored; // null: none
        bool off;
        const char* line;   // null: none
    } cases[] = {
        {"1", true, nullptr},
        {nullptr, false, nullptr},
        {"2147483647", true, "ERROR: preferences: soundoff is 2147483647, out of its range 0 to 1; 1 is used\n"},
        {"-2147483648", false, "ERROR: preferences: soundoff is -2147483648, out of its range 0 to 1; 0 is used\n"},
        {"1e30", true, "ERROR: preferences: soundoff is 1e30, out of its range 0 to 1; 1 is used\n"},
        {"NaN", false, "ERROR: preferences: soundoff is \"NaN\", no number; the value is refused\n"},
        {"abc", false, "ERROR: preferences: soundoff is \"abc\", no number; the value is refused\n"},
    };
    Run("CreateNewUser('Tansy')");
    CV50::TPrefsDB* prefs = mSettings->GetPrefs();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        Restart(); // a new start names each key again
        prefs = mSettings->GetPrefs();
        // Stored as text, since values such as 1e30 or abc could not be placed through SetInt.
        prefs->SetStr(CV50::str("soundoff"), CV50::str(c.stored ? c.stored : ""), 0, true); // empty: none stored
        // The capture spans three uses of the switch, the query, the metric and the toggle, so a
        // line repeated by a later one would fail the comparison.
        testing::internal::CaptureStderr();
        EXPECT_EQ(mSettings->IsSoundOff(), c.off);
        mStates.clear();
        mSettings->UpdateSoundMetric();
        EXPECT_EQ(Values("MusicOff") == std::vector<std::string>{"1"}, c.off) << "the metric agrees";
        Run("ToggleSoundMute()");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line ? c.line : "") << "named once";
        // The toggle starts from the held value: 2147483647 counts as 1 and becomes 0, an absent
        // switch counts as 0 and becomes 1.
        EXPECT_EQ(prefs->GetInt(CV50::str("soundoff"), -1, 0), c.off ? 0 : 1) << "toggled";
    }
}

TEST_F(SettingsTest, TheSoundMetricReportsEachStepThatApplies)
{
    // Silent music reports 4, silent sound 3, both together also 2, and the mute switch 1, in that
    // order; 0 is reported when none of them applies. Negative levels count as silent, so -300 for
    // music gives 4.
    struct Case {
        int music, sound, off;
        std::vector<std::string> states;
    } cases[] = {
        {750, 900, 0, {"0"}},
        {0, 900, 0, {"4"}},
        {750, 0, 0, {"3"}},
        {0, 0, 0, {"4", "3", "2"}},
        {0, 0, 1, {"4", "3", "2", "1"}},
        {750, 900, 1, {"1"}},
        {-300, 900, 0, {"4"}},
        {750, -1, 0, {"3"}},
    };
    Run("CreateNewUser('Tansy')");
    CV50::TPrefsDB* prefs = mSettings->GetPrefs();
    for (Case const& c : cases) {
        // Set directly for user 0, because the volume setters would not let the negative levels
        // through.
        prefs->SetInt(CV50::str("musiclevel"), c.music, 0, false);
        prefs->SetInt(CV50::str("soundlevel"), c.sound, 0, false);
        prefs->SetInt(CV50::str("soundoff"), c.off, 0, false);
        mStates.clear();
        mSettings->UpdateSoundMetric();
        EXPECT_EQ(Values("MusicOff"), c.states) << c.music << " " << c.sound << " " << c.off;
    }
}

TEST_F(SettingsTest, ProfilesAreCreatedNamedChosenAndDeleted)
{
    // No profile exists yet, so this goes to the global values, from which the first profile takes
    // its 300.
    Run("SetSFXVolume(30)");
    Run("CreateNewUser('Ann')");
    EXPECT_EQ(mSettings->GetCurrentUser(), 0);
    EXPECT_EQ(mSettings->GetPrefs()->GetInt(CV50::str("soundlevel"), -1, 0), 300) << "the global values are copied";
    EXPECT_EQ(mSettings->GetPrefs()->GetInt(CV50::str("musiclevel"), -1, 0), 750) << "or their defaults";
    Run("CreateNewUser('Bea'); CreateNewUser('Cid')");
    EXPECT_EQ(Eval("GetNumUsers()"), "3");
    EXPECT_EQ(mSettings->GetCurrentUserName(), CV50::str("Cid"));
    // Names are compared without regard to case but as a whole, so the beginning of a name is not
    // in use.
    EXPECT_EQ(Eval("IsNameInUse('bEA')"), "true");
    EXPECT_EQ(Eval("IsNameInUse('Be')"), "false");

    // Indexes outside the users change nothing.
    for (const char* call : {"DeleteUser(3)", "DeleteUser(-1)", "SetCurrentUser(3)", "DeleteUser(2147483647)"}) {
        Run(call);
        EXPECT_EQ(Eval("GetNumUsers()"), "3") << call;
        EXPECT_EQ(mSettings->GetCurrentUser(), 2) << call;
    }

    Run("SetCurrentUser(0); ChangeCurrentUserName('Anna')");
    EXPECT_EQ(mSettings->GetUserName(0), CV50::str("Anna"));
    // Bea moves from index 1 to 0 and Cid from 2 to 1. The current user becomes the last index,
    // not the one that took the deleted place.
    Run("DeleteUser(0)");
    EXPECT_EQ(Eval("GetNumUsers()"), "2");
    EXPECT_EQ(mSettings->GetCurrentUser(), 1) << "the last of the remaining two";
    EXPECT_EQ(mSettings->GetCurrentUserName(), CV50::str("Cid"));
    Run("DeleteUser(1)");
    EXPECT_EQ(mSettings->GetCurrentUserName(), CV50::str("Bea"));
    // With the last profile gone the current user is -1 again, as in an empty database.
    Run("DeleteUser(0)");
    EXPECT_EQ(mSettings->GetCurrentUser(), -1);

    Run("CreateNewUser('Dot')");
    Restart();
    EXPECT_EQ(mSettings->GetCurrentUserName(), CV50::str("Dot")) << "the next start knows the current user";
}

TEST_F(SettingsTest, OnlyTheTwoStoryModesCanBeChosen)
{
    TUserData* data = TUserData::GetInstance();
    // Choosing a mode must reach the settings and both fields of the user data, which are to stay
    // in step.
    Run("SetCurrentGameMode(1)");
    EXPECT_EQ(mSettings->GetCurrentGameMode(), 1);
    EXPECT_EQ(data->mGameMode, 1);
    EXPECT_EQ(data->mModeIndex, 1);
    // 2 and 4 are modes that have names, but they cannot be chosen here. Starting from mode 1 also
    // shows that a refused choice does not fall back to 0.
    for (const char* mode : {"2", "-1", "4"}) {
        Run(std::string("SetCurrentGameMode(") + mode + ")");
        EXPECT_EQ(mSettings->GetCurrentGameMode(), 1) << mode;
        EXPECT_EQ(data->mModeIndex, 1) << mode;
    }
}

TEST_F(SettingsTest, NameTablesAnswerEmptyOutsideTheirRanges)
{
    EXPECT_EQ(Eval("GetQNGameModeName(0)"), "fryhaven-3_story");
    // 4 is the last game mode and 8 the last medal; the calls below go one past each end and down
    // to the lowest int.
    EXPECT_EQ(Eval("GetQNGameModeName(4)"), "fryhaven-3_endless_hard");
    EXPECT_EQ(Eval("GetQNMedalName(8)"), "fryhaven-3_superservice");
    for (const char* call : {"GetQNGameModeName(5)", "GetQNGameModeName(-1)", "GetQNMedalName(9)", "GetQNMedalName(-2147483648)"})
        EXPECT_EQ(Eval(call), "") << call;
    EXPECT_EQ(Eval("IsCollectorEdition()"), "true");
    EXPECT_EQ(Eval("IsWindows() or IsWindowsVista()"), "false");
    EXPECT_EQ(Eval("InstallMusic()"), "false");
    EXPECT_EQ(Eval("IsOakbraceGames()"), "false");
    CV50::TPlatform::SetConfig(CV50::str("portalname"), CV50::str("QNOBG"));
    EXPECT_EQ(Eval("IsOakbraceGames()"), "true");
    // The configuration is set through a static call and not held by the fixture, so the name is
    // put back for the tests that follow.
    CV50::TPlatform::SetConfig(CV50::str("portalname"), CV50::str(""));
}

TEST_F(SettingsTest, VoiceoverTogglesPerUser)
{
    Run("CreateNewUser('Ann'); ToggleVoiceover()");
    EXPECT_FALSE(mSettings->IsVoiceoverEnabled());
    Run("CreateNewUser('Bea')");
    EXPECT_TRUE(mSettings->IsVoiceoverEnabled());
    // Ann's voice-over was stored as off, so toggling turns it on. Had Bea stayed the current
    // user, the same toggle would have turned hers off.
    Run("SetCurrentUser(0); ToggleVoiceover()");
    EXPECT_TRUE(mSettings->IsVoiceoverEnabled());
}

TEST_F(SettingsTest, QuitToMainMenuPopsEveryLayerAboveTheScreen)
{
    // Two layers, because popping just the top one would pass with a single window.
    for (const char* name : {"first", "second"}) {
        auto* modal = new CV50::TModalWindow;
        modal->SetName(CV50::str(name));
        mManager->PushModal(modal);
    }
    Run("QuitToMainMenu()");
    Frames(1);
    // The screen itself must remain: it is now the top, with both modal windows gone.
    EXPECT_EQ(Top(), mManager->GetScreen());
}

} // namespace
