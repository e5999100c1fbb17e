// Flip the plate's panels.
#include "minigames/flip_plate/panels.h"

#include "minigames/flip_plate/level.h"

// Gives the start, continue and fail panels their creators, class ids and the game's row. Each id
// is the address of that panel's own creator, so the three never compare equal.
CV50::TWindow* TFHFpPanelStartDynamicCreate()
{
    return new TFHFpPanelStart;
}

CV50::TWindow* TFHFpPanelContinueDynamicCreate()
{
    return new TFHFpPanelContinue;
}

CV50::TWindow* TFHFpPanelFailDynamicCreate()
{
    return new TFHFpPanelFail;
}

CV50::TClassId TFHFpPanelStart::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TFHFpPanelStartDynamicCreate);
}

CV50::TClassId TFHFpPanelContinue::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TFHFpPanelContinueDynamicCreate);
}

CV50::TClassId TFHFpPanelFail::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TFHFpPanelFailDynamicCreate);
}

TFHFpPanelStart::TFHFpPanelStart() : TFHMgPanelStart(kFlipThePlate) {}
// The two result panels share one base and differ only in the hide and message fields they take
// from the row.
TFHFpPanelContinue::TFHFpPanelContinue() : TFHMgPanelResult(kFlipThePlate, kFlipThePlate.mHideContinue, kFlipThePlate.mMsgEnd) {}
TFHFpPanelFail::TFHFpPanelFail() : TFHMgPanelResult(kFlipThePlate, kFlipThePlate.mHideFail, kFlipThePlate.mMsgEndFail) {}
