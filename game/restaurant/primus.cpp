// TLRPrimus: the burner reads its sprites' offsets and pictures from its file's root, its
// timers from its level element and its button from the root's "quality_button".
#include "restaurant/primus.h"

#include "framework/build_read.h"

TLRPrimus::TLRPrimus()
    : TLRHotStation({tutorialSteps::eKitchenReport::kPrimusRequest, tutorialSteps::eKitchenReport::kPrimusRequestClosed},
                    3),
      mButton(std::make_unique<TLRButton>())
{
}

TLRPrimus::~TLRPrimus() = default;

void TLRPrimus::Init(const TiXmlElement* level, const TiXmlElement* root)
{
    TLRStation::Init(level, root);
    // The player answers the quality request at its button.
    const TiXmlElement* button = buildRead::Child(root, "quality_button");
    mButton->Init(button, button);
    mRequest->Init(level, level);
    mSafeFlame = buildRead::Flag(level, "is_safe_flame", buildRead::Or{false});
    mCookEffectOffset = EffectOffset(root, "offset_cook_effect");
    mSteamOffset = EffectOffset(root, "offset_steam");
    mBadSteamOffset = EffectOffset(root, "offset_steam_bad");
    mProductOffset = EffectOffset(root, "offset_product");
    ReadSprites(root);
    ReadCooking(level, root);
}

void TLRPrimus::SetLayer(int layer)
{
    mButton->SetLayer(layer + 15);
    TLRHotStation::SetLayer(layer);
}

void TLRPrimus::SetPosition(const CV50::TVec2& position)
{
    mButton->SetPosition(CV50::TVec2(position.x + mAnswerOffset.x, position.y + mAnswerOffset.y));
    TLRHotStation::SetPosition(position);
}

void TLRPrimus::SetQuality(bool quality)
{
    TLRStation::SetQuality(quality);
    if (!quality)
        return;
    mRequest->Hide(true);
    SetQualityRequestState(kRequestFinished);
}

void TLRPrimus::GetChildObjects(std::vector<TLRObject*>& children)
{
    children.push_back(mButton.get());
}
