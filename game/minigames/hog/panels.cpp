// The hidden objects' panels.
#include "minigames/hog/panels.h"

#include "minigames/hog/level.h"

// Makes the start, continue and fail panels and gives each class its id. Their behaviour comes
// from the shared base classes, which the constructors hand this game's row.
CV50::TWindow* TFHHogPanelStartDynamicCreate()
{
    return new TFHHogPanelStart;
}

CV50::TWindow* TFHHogPanelContinueDynamicCreate()
{
    return new TFHHogPanelContinue;
}

CV50::TWindow* TFHHogPanelFailDynamicCreate()
{
    return new TFHHogPanelFail;
}

CV50::TClassId TFHHogPanelStart::ClassId()
{
    // The address of the class's own factory is its id, so each panel class needs a separate
    // factory function.
    return reinterpret_cast<CV50::TClassId>(&TFHHogPanelStartDynamicCreate);
}

CV50::TClassId TFHHogPanelContinue::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TFHHogPanelContinueDynamicCreate);
}

CV50::TClassId TFHHogPanelFail::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TFHHogPanelFailDynamicCreate);
}

TFHHogPanelStart::TFHHogPanelStart() : TFHMgPanelStart(kHiddenObjects) {}
// Continue and fail share one base and differ only in the two row entries passed here.
TFHHogPanelContinue::TFHHogPanelContinue() : TFHMgPanelResult(kHiddenObjects, kHiddenObjects.mHideContinue, kHiddenObjects.mMsgEnd) {}
TFHHogPanelFail::TFHHogPanelFail() : TFHMgPanelResult(kHiddenObjects, kHiddenObjects.mHideFail, kHiddenObjects.mMsgEndFail) {}
