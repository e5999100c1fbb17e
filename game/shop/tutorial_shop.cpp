// The shop tutorial's frames and steps. Nothing counts the step timer down: only SkipFrame
// puts it below 0, so a waiting frame moves on when the player asks.
#include "shop/tutorial_shop.h"

#include "core/debug.h"
#include "framework/resource_manager.h"
#include "framework/utils.h"
#include "fs/xml.h"
#include "shop/shop_file.h"
#include "shop/upgrades_list.h"

#include <tinyxml.h>

using CV50::str;

namespace {
constexpr const char* kTutorialFile = "config/levels/tutorial.xml";
}

void TTutorial::Init(const TiXmlElement* element)
{
    mElement = element;
    mFrameCount = shopfile::Int(element, "framescount");
    mCurrentFrame = 0;
    mShownFrame = 0;
}

void TTutorial::SkipFrame()
{
    mStepTimer = -1.0f;
    Process();
}

bool TTutorial::FrameChanged()
{
    Process();
    return mCurrentFrame != mShownFrame;
}

const TiXmlElement* TTutorial::Frame() const
{
    if (!mElement)
        return nullptr;
    const std::string name = "frame" + std::to_string(mCurrentFrame);
    const TiXmlElement* frame = mElement->FirstChildElement(name.c_str());
    if (!frame && mCurrentFrame >= 1 && mCurrentFrame <= mFrameCount)
        shopfile::ReportMissing(str(kTutorialFile), str(name.c_str()));
    return frame;
}

bool TTutorial::AllowSkipFrame() const
{
    return shopfile::Int(Frame(), "skip") == 1;
}

int TTutorial::GetX() const
{
    return shopfile::Int(Frame(), "panel_x");
}

int TTutorial::GetY() const
{
    return shopfile::Int(Frame(), "panel_y");
}

str TTutorial::GetFrameText() const
{
    const str label = shopfile::Text(Frame(), "text");
    return label.bytes() ? shopfile::String(label) : str();
}

TTutorial::sArrows TTutorial::GetArrows() const
{
    sArrows arrows;
    const TiXmlElement* frame = Frame();
    if (!frame)
        return arrows;
    if (const TiXmlElement* arrow = frame->FirstChildElement("arrow1")) {
        arrows.mFirst = true;
        arrows.mFirstEnd = CV50::TVec2(shopfile::Float(arrow, "end_x"), shopfile::Float(arrow, "end_y"));
        arrows.mFirstDirection = Direction(shopfile::Text(arrow, "direction"));
    }
    if (const TiXmlElement* arrow = frame->FirstChildElement("arrow2")) {
        arrows.mSecond = true;
        arrows.mSecondEnd = CV50::TVec2(shopfile::Float(arrow, "end_x"), shopfile::Float(arrow, "end_y"));
        arrows.mSecondDirection = Direction(shopfile::Text(arrow, "direction"));
    }
    return arrows;
}

int TTutorial::Direction(str const& word)
{
    const std::string_view text = word.view();
    if (text == "LEFT")
        return kLeft;
    if (text == "RIGHT")
        return kRight;
    if (text == "UP")
        return kUp;
    if (text == "DOWN")
        return kDown;
    CV50::qnWriteDbg(str::getFormatted("ERROR: The tutorial arrow direction \"%s\" is unknown; it points left.", word));
    return kLeft;
}

// ---- TTutorial_Shop ----

void TTutorial_Shop::OnStart()
{
    mFrameTime = mStepTimer = kFrameTime;
    if (mList)
        mList->SetEnableUpgrades(false);
}

void TTutorial_Shop::OnEnd()
{
    if (mList)
        mList->SetEnableUpgrades(true);
}

void TTutorial_Shop::Advance()
{
    ++mCurrentFrame;
    mStepTimer = mFrameTime;
}

void TTutorial_Shop::Process()
{
    if (mCurrentFrame == 0) {
        if (mList) {
            mList->RollLeft();
            mList->RollLeft();
        }
        mCurrentFrame = 1;
    }
    const bool timerOut = mStepTimer < 0.0f;
    switch (mCurrentFrame) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 10:
        if (timerOut)
            Advance();
        break;
    case 6:
        if (timerOut) {
            mStepTimer = mFrameTime;
            if (mList)
                mList->SetEnableUpgrades(true);
            mCurrentFrame = 7;
        }
        break;
    case 7:
        if (mList && mList->IsBought())
            Advance();
        break;
    case 8: Advance(); break;
    case 9:
        if (timerOut) {
            Advance();
            RunScreenLua(str("EnableContinue();"));
        }
        break;
    default: break;
    }
}

// ---- TTutorialCollection ----

TTutorialCollection::TTutorialCollection() : mShop(new TTutorial_Shop) {}

TTutorialCollection::~TTutorialCollection()
{
    delete mShop;
}

TTutorial* TTutorialCollection::GetTutorial(str const& name)
{
    if (name.view() != "shop")
        return nullptr;
    TResourceManager* resources = TResourceManager::GetInstance();
    CV50::TXmlDocument* document = resources ? resources->GetXml(str(kTutorialFile)) : nullptr;
    const TiXmlElement* root = document ? document->FirstChildElement("tutorials") : nullptr;
    const TiXmlElement* element = root ? root->FirstChildElement("shop") : nullptr;
    if (!element) {
        shopfile::ReportMissing(str(kTutorialFile), str("tutorials/shop"));
        return nullptr;
    }
    mShop->Init(element);
    return mShop;
}
