// TMedal: the trophies are collected once, after the screen's windows are built; trophies
// nested deeper or added later take no part in the rollover.
#include "shell/frontend/medal.h"

#include "core/str.h"
#include "framework/utils.h"
#include "shell/frontend/trophy_object.h"
#include "ui/window_manager.h"
#include "ui/window_script.h"

using CV50::str;

namespace {
// Appends each direct child that is a trophy, oldest first.
class TTrophyCollector : public CV50::TWindowSpider {
public:
    explicit TTrophyCollector(std::vector<TTrophyObject*>& trophies) : mTrophies(trophies) {}
    // Answers true for a child that is no trophy as well, so the result never depends on what was
    // found.
    bool Process(CV50::TWindow* window) override
    {
        if (TTrophyObject* trophy = CV50::TWindow::GetCast<TTrophyObject>(window))
            mTrophies.push_back(trophy);
        return true;
    }

private:
    std::vector<TTrophyObject*>& mTrophies;
};
} // namespace

CV50::TWindow* TMedalDynamicCreate()
{
    return new TMedal;
}

CV50::TClassId TMedal::ClassId()
{
    // The factory function's address serves as the class id: it differs for each class and needs
    // no central list of numbers.
    return reinterpret_cast<CV50::TClassId>(&TMedalDynamicCreate);
}

TMedal::~TMedal()
{
    mTrophies.clear();
}

void TMedal::PostChildrenInit(CV50::TWindowStyle& style)
{
    TWindow::PostChildrenInit(style);
    if (CV50::TWindowManager* windows = CV50::TWindowManager::GetInstance(); windows && windows->GetScript())
        windows->GetScript()->DoLuaString(str("UpdateSubmit();"));
    // The collector writes straight into mTrophies and only appends, so a second pass over the
    // same children would list each trophy twice.
    TTrophyCollector collector(mTrophies);
    ForEachChild(collector, true);
    StartWindowAnimation(0, CV50::TAnimTask::kRepeatFromNow);
}

bool TMedal::OnTaskAnimate()
{
    if (TUtils* utils = TUtils::GetInstance())
        utils->UpdateTimers();
    return true;
}

bool TMedal::OnMouseMove(const CV50::TPoint& point)
{
    // The loop does not stop at the first hit: each trophy sees each move, and where two overlap,
    // the later one in the list calls ShowRollover last. The panel can be hidden only after the
    // whole list has declined the point.
    bool over = false;
    for (TTrophyObject* trophy : mTrophies)
        if (trophy->ProcessMouseMove(point)) {
            trophy->ShowRollover();
            over = true;
        }
    if (!over)
        if (TWindow* panel = GetChildWindow(str("pnl_medal_info"), -1))
            panel->RemoveFlags(kWindowVisible);
    return false;
}
