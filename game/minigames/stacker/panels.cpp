// The stacker's panels.
#include "minigames/stacker/panels.h"

#include "minigames/stacker/level.h"

// Creates the stacker's three panels and ties them to the shared ones. A creator function makes a
// panel by default construction, and its address doubles as the class id. The constructors only
// hand the stacker's row to the shared bases, which do the work.
CV50::TWindow* TFHStackerPanelStartDynamicCreate()
{
    return new TFHStackerPanelStart;
}

CV50::TWindow* TFHStackerPanelContinueDynamicCreate()
{
    return new TFHStackerPanelContinue;
}

CV50::TWindow* TFHStackerPanelFailDynamicCreate()
{
    return new TFHStackerPanelFail;
}

CV50::TClassId TFHStackerPanelStart::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TFHStackerPanelStartDynamicCreate);
}

CV50::TClassId TFHStackerPanelContinue::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TFHStackerPanelContinueDynamicCreate);
}

CV50::TClassId TFHStackerPanelFail::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TFHStackerPanelFailDynamicCreate);
}

TFHStackerPanelStart::TFHStackerPanelStart() : TFHMgPanelStart(kStacker) {}
// Continue and fail share one base and differ only in the hide name and end message taken from the
// row.
TFHStackerPanelContinue::TFHStackerPanelContinue() : TFHMgPanelResult(kStacker, kStacker.mHideContinue, kStacker.mMsgEnd) {}
TFHStackerPanelFail::TFHStackerPanelFail() : TFHMgPanelResult(kStacker, kStacker.mHideFail, kStacker.mMsgEndFail) {}
