// TOptions: the volumes a player drags are heard at once but stored only by SaveVolumes, so
// leaving the dialog with Escape keeps the stored values.
#include "shell/frontend/options.h"

#include "script/message.h"
#include "core/platform.h"
#include "online/prefs_db.h"
#include "shell/metrics.h"
#include "shell/settings.h"
#include "sound/sound.h"
#include "sound/sound_instance.h"
#include "sound/sound_manager.h"
#include "ui/widgets/button.h"
#include "ui/widgets/slider.h"

using CV50::str;
using CV50::TPrefsDB;

namespace {
// Each slider name does double duty: Find looks the child up by it, and OnMessage compares it with
// the name in the message.
const str kEffectsSlider("sfxlevelslider");
const str kMusicSlider("musiclevelslider");
const str kEffectsVolumeKey("soundlevel");
const str kMusicVolumeKey("musiclevel");
constexpr const char* kSampleClick = "audio/sfx/menu/click_button.ogg";
} // namespace

CV50::TWindow* TOptionsDynamicCreate()
{
    return new TOptions;
}

CV50::TClassId TOptions::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TOptionsDynamicCreate);
}

// Writes scope only when it returns a database, so callers start it at kGlobal. A non-null result
// also proves that the settings exist, which lets callers use TSettings::GetInstance() without a
// further check.
TPrefsDB* TOptions::Prefs(int* scope) const
{
    TSettings* settings = TSettings::GetInstance();
    TPrefsDB* prefs = settings ? settings->GetPrefs() : nullptr;
    if (prefs) {
        // "curuser" itself is read from the global scope. A missing entry gives -1, and any
        // negative number falls back to global; user 0 is a real scope.
        const int user = prefs->GetInt(str("curuser"), -1, TPrefsDB::kGlobal);
        *scope = user < 0 ? TPrefsDB::kGlobal : user;
    }
    return prefs;
}

template <class T>
T* TOptions::Find(str const& name)
{
    CV50::TWindow* window = GetChildWindow(name, -1);
    // The kind is checked before the static_cast, so a control of another type under the same name
    // is treated as absent instead of being misread.
    return window && window->IsKindOf(T::ClassId()) ? static_cast<T*>(window) : nullptr;
}

void TOptions::PostChildrenInit(CV50::TWindowStyle& style)
{
    StartWindowAnimation(0, CV50::TAnimTask::kRepeatFromNow);
    // Kept in a member because UpdateFullscreen runs on each animation tick and would otherwise
    // search the children every time.
    mFullscreen = Find<CV50::TButton>(str("fullscreen"));
    UpdateFullscreen();
    int scope = TPrefsDB::kGlobal;
    if (Prefs(&scope)) {
        // The defaults differ: with nothing stored, "soundoff" reads 0 and leaves the mute box
        // off, while "voiceoverenabled" reads 1 and switches the voice box on.
        if (CV50::TButton* mute = Find<CV50::TButton>(str("mutebox")))
            mute->SetOn(TSettings::GetInstance()->StoredNumber(str("soundoff"), contentNumber::kFlag, 0, scope) == 1);
        if (CV50::TButton* voice = Find<CV50::TButton>(str("voicebox")))
            voice->SetOn(TSettings::GetInstance()->StoredNumber(str("voiceoverenabled"), contentNumber::kFlag, 1, scope) == 1);
        // Set with notice, so the sound system hears the values the sliders show.
        TSettings* settings = TSettings::GetInstance();
        // Levels are stored in thousandths while the slider works in fractions: a level of 750
        // puts the slider at 0.75. SaveVolumes multiplies by the same 1000, so the two factors
        // must change together.
        if (CV50::TSlider* effects = Find<CV50::TSlider>(kEffectsSlider))
            effects->SetValue(float(settings->GetVolumeLevel(kEffectsVolumeKey, TSettings::kDefaultSoundLevel)) / 1000.0f,
                              false);
        if (CV50::TSlider* music = Find<CV50::TSlider>(kMusicSlider))
            music->SetValue(float(settings->GetVolumeLevel(kMusicVolumeKey, TSettings::kDefaultMusicLevel)) / 1000.0f,
                            false);
    }
    UpdateSoundMetric();
    CV50::TWindow::PostChildrenInit(style);
}

bool TOptions::OnTaskAnimate()
{
    UpdateFullscreen();
    return true;
}

void TOptions::UpdateFullscreen()
{
    TSettings* settings = TSettings::GetInstance();
    // Reads the display state afresh each time, so a switch made outside the dialog shows in the
    // box on the next tick.
    if (mFullscreen && settings)
        mFullscreen->SetOn(settings->IsFullScreen());
}

bool TOptions::OnMessage(CV50::TMessage* message)
{
    bool handled = false;
    CV50::TSlider* slider = nullptr;
    // Only the two volume sliders are looked up. For any other sender slider stays null, both
    // branches below are skipped and the message is reported as not handled.
    if (message->GetName() == kEffectsSlider || message->GetName() == kMusicSlider)
        slider = Find<CV50::TSlider>(message->GetName());
    if (slider && message->GetType() == CV50::TMessage::kSliderMouseUp && message->GetName() == kEffectsSlider) {
        // The sample takes its loudness from the slider's position, set on the played instance
        // alone. A missing sound or a failed Play is passed over, and the message still counts as
        // handled.
        if (std::shared_ptr<CV50::TSound> click = CV50::TSound::Get(str(kSampleClick), true))
            if (std::shared_ptr<CV50::TSoundInstance> played = click->Play())
                played->SetVolume(slider->GetValue());
        handled = true;
    } else if (slider && message->GetType() == CV50::TMessage::kSliderValChanged) {
        // Sound type 0 is the effects and 1 the music. The slider's fraction is passed on
        // unscaled, and nothing is written to the settings here.
        if (CV50::TSoundManager* sound = CV50::TSoundManager::GetInstance())
            sound->SetTypeVolume(message->GetName() == kEffectsSlider ? 0 : 1, slider->GetValue());
        handled = true;
    }
    UpdateSoundMetric();
    return handled;
}

void TOptions::SaveVolumes()
{
    int scope = TPrefsDB::kGlobal;
    TPrefsDB* prefs = Prefs(&scope);
    if (!prefs)
        return;
    // The sliders are handled independently, so a dialog without one of them leaves that volume's
    // stored value alone. A slider at 0.5 stores 500.
    if (CV50::TSlider* effects = Find<CV50::TSlider>(kEffectsSlider))
        prefs->SetInt(kEffectsVolumeKey, int(effects->GetValue() * 1000.0f), scope, true);
    if (CV50::TSlider* music = Find<CV50::TSlider>(kMusicSlider))
        prefs->SetInt(kMusicVolumeKey, int(music->GetValue() * 1000.0f), scope, true);
    UpdateSoundMetric();
}

void TOptions::UpdateSoundMetric()
{
    int scope = TPrefsDB::kGlobal;
    TPrefsDB* prefs = Prefs(&scope);
    if (!prefs)
        return;
    TSettings* settings = TSettings::GetInstance();
    const int music = settings->GetVolumeLevel(kMusicVolumeKey, TSettings::kDefaultMusicLevel);
    const int sound = settings->GetVolumeLevel(kEffectsVolumeKey, TSettings::kDefaultSoundLevel);
    const int voice = settings->StoredNumber(str("voiceenabled"), contentNumber::kFlag, 0, scope);
    // Each applying step is reported in turn; the last one stands. All on (0) is the
    // settings' own report.
    TMetrics::SetZeroVolumeStates(music, sound);
    // Must come after SetZeroVolumeStates, since the later report is the one that stands. Any
    // stored value other than 1, or none at all, leaves the volumes' report in place.
    if (voice == 1)
        TMetrics::SetMusicState(1);
}
