// The rollercoaster's dispatcher and cars.
#include "restaurant/rollercoaster.h"

#include "assets/asset_faults.h"
#include "framework/bezier_function_union.h"
#include "framework/build_read.h"
#include "framework/fx_support.h"
#include "framework/random.h"
#include "framework/resource_manager.h"
#include "render/sprite.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

const char* const kRollercoasterSound = "audio/sfx/game/rollercoaster01.ogg";
// A car's opacity, out of 256.
constexpr buildRead::sMeaning kOpacity256{contentNumber::kOpacity256};

// A decoration: nothing of it is needed to play, each value has its default (0 or none), and a
// file that cannot make a rollercoaster is named and runs none.
CV50::str IniText(const TIni& ini, const char* section, const char* key)
{
    return buildRead::Text(ini, section, key, buildRead::Or{""});
}

float IniNumber(const TIni& ini, const char* section, const char* key, const buildRead::sMeaning& meaning)
{
    return buildRead::Float(ini, section, key, meaning, buildRead::Or{0.0f});
}

CV50::TVec2 IniPair(const TIni& ini, const char* section, const char* key, const buildRead::sMeaning& meaning)
{
    return buildRead::Pair(ini, section, key, meaning, buildRead::Or{CV50::TVec2()});
}

// "texture1", "texture2" ... up to the first one missing or empty.
std::vector<CV50::str> CarPictures(const TIni& ini)
{
    std::vector<CV50::str> pictures;
    for (int n = 1;; ++n) {
        const CV50::str name = IniText(ini, "CAR", CV50::str::getFormatted("texture%d", n).get_utf8());
        if (name.bytes() == 0)
            return pictures;
        pictures.push_back(name);
    }
}

// "config/{world}/rollercoaster.ini" with the current world's folder.
CV50::str WorldRollercoasterFile()
{
    CV50::str file("config/{world}/rollercoaster.ini");
    TResourceManager::ReplaceWorldName(file);
    return file;
}

const TIni* WorldRollercoasterIni()
{
    TResourceManager* resources = TResourceManager::GetInstance();
    return resources ? resources->GetIni(WorldRollercoasterFile()) : nullptr;
}

} // namespace

// ---- TEnvRollercoaster ----

TEnvRollercoaster::TEnvRollercoaster() : TEnvRollercoaster(WorldRollercoasterIni(), WorldRollercoasterFile()) {}

TEnvRollercoaster::TEnvRollercoaster(const TIni* ini, const CV50::str& file)
{
    if (!Init(ini, file)) {
        RequestRemove();
        return;
    }
    SetState(kWaiting);
}

bool TEnvRollercoaster::Init(const TIni* ini, const CV50::str& file)
{
    TResourceManager* resources = TResourceManager::GetInstance();
    const char* fault = nullptr;
    if (!ini)
        fault = " is missing";
    else if (!buildRead::Has(*ini, "COMMON"))
        fault = " has no section COMMON";
    else if (CarPictures(*ini).empty())
        fault = " has no CAR key texture1";
    else if (!resources || !resources->GetBSet(IniText(*ini, "CAR", "curve")))
        fault = " has no known curve set in CAR key curve";
    if (fault) {
        // Every room of the run builds one: named once.
        CV50::qnWriteFaultOnce("ERROR: " + file + fault + "; no rollercoaster runs");
        return false;
    }
    mIni = ini;
    mCarDelay = IniNumber(*mIni, "COMMON", "delay_between_cars_in_group", buildRead::kSeconds);
    mGroupDelay = IniPair(*mIni, "COMMON", "delay_between_car_groups_range", buildRead::kSeconds);
    // Each car of a group is a sprite of its own: the group's size is held to a few.
    const CV50::TVec2 cars = IniPair(*mIni, "COMMON", "quantity_of_cars_in_group_range", buildRead::kSmallCount);
    mCarsMin = int(cars.x);
    mCarsMax = int(cars.y);
    return true;
}

void TEnvRollercoaster::SetState(eState state)
{
    mState = state;
    if (state == kWaiting) {
        mCountdown = cRandom::RandFloatRange(mGroupDelay.x, mGroupDelay.y);
    } else {
        fx::PlaySound(CV50::str(kRollercoasterSound));
        mCarsLeft = cRandom::RandRange(mCarsMin, mCarsMax);
    }
}

void TEnvRollercoaster::Update(float dt)
{
    if (!mIni)
        return; // removed at the end of this pass
    mCountdown -= dt;
    if (mCountdown > 0.0f)
        return;
    if (mState == kWaiting) {
        // The countdown stays spent: the group's first car leaves on the next frame.
        SetState(kSending);
        return;
    }
    new TEnvRollercoasterCar(*mIni); // the registry owns it
    // A group drawn as 0 cars or fewer still sends this one.
    if (--mCarsLeft > 0)
        mCountdown = mCarDelay;
    else
        SetState(kWaiting);
}

// ---- TEnvRollercoasterCar ----

TEnvRollercoasterCar::TEnvRollercoasterCar(const TIni& ini) : mSprite(CV50::TSprite::Create(0, nullptr))
{
    Init(ini);
    Pose();
    fx::AddSprite(mSprite);
}

TEnvRollercoasterCar::~TEnvRollercoasterCar()
{
    fx::RemoveSprite(mSprite);
}

void TEnvRollercoasterCar::Init(const TIni& ini)
{
    mBaseAlpha = IniNumber(ini, "CAR", "alpha", kOpacity256) / 256.0f;
    mBaseAngle = IniNumber(ini, "CAR", "angle", buildRead::kAngle);
    mBasePos = IniPair(ini, "CAR", "position", buildRead::kOffset);
    mBaseScale = IniPair(ini, "CAR", "scale", buildRead::kScale);
    mMotion = fx::StartCurves(IniText(ini, "CAR", "curve"));
    const std::vector<CV50::str> pictures = CarPictures(ini);
    if (!pictures.empty()) {
        const int chosen = cRandom::RandRange(0, int(pictures.size()) - 1);
        const CV50::str namer = CV50::str::getFormatted("%s: [CAR] texture%d", buildRead::File(ini), chosen + 1);
        mSprite->SetTexture(fx::Texture(pictures[size_t(chosen)], false, namer));
    }
    mSprite->SetLayer(buildRead::Int(ini, "CAR", "layer", buildRead::kLayer, buildRead::Or{0}));
}

void TEnvRollercoasterCar::Pose()
{
    CV50::TVec2 position = mBasePos;
    CV50::TVec2 scale = mBaseScale;
    float angle = mBaseAngle;
    float alpha = mBaseAlpha;
    if (mMotion) {
        position.x += mMotion->getValue(CV50::str("pos_x"), 0.0f);
        position.y += mMotion->getValue(CV50::str("pos_y"), 0.0f);
        const float uniform = mMotion->getValue(CV50::str("scale"), 100.0f) / 100.0f;
        scale.x *= uniform * mMotion->getValue(CV50::str("scale_x"), 100.0f) / 100.0f;
        scale.y *= uniform * mMotion->getValue(CV50::str("scale_y"), 100.0f) / 100.0f;
        angle += mMotion->getValue(CV50::str("angle"), 0.0f);
        alpha *= mMotion->getValue(CV50::str("alpha"), 256.0f) / 256.0f;
    }
    CV50::TDrawSpec& spec = mSprite->GetDrawSpec();
    spec.mAlpha = alpha;
    spec.mMatrix = fx::Transform(scale.x, scale.y, angle * std::numbers::pi_v<float> / 180.0f, position);
}

void TEnvRollercoasterCar::Update(float dt)
{
    if (mMotion)
        mMotion->Advance(dt);
    Pose();
    // Without a motion (a set that vanished on a reload) the car has nowhere to go.
    if (!mMotion || mMotion->IsComplete())
        RequestRemove();
}
