// Up in the air's panels.
#include "minigames/up_in_the_air/panels.h"

#include "minigames/up_in_the_air/level.h"

// Binds the shared start and result panels to up in the air's row. Each panel has a factory
// function, whose address also serves as its class id.
CV50::TWindow* TFHUaPanelStartDynamicCreate()
{
    return new TFHUaPanelStart;
}

CV50::TWindow* TFHUaPanelContinueDynamicCreate()
{
    return new TFHUaPanelContinue;
}

CV50::TWindow* TFHUaPanelFailDynamicCreate()
{
    return new TFHUaPanelFail;
}

CV50::TClassId TFHUaPanelStart::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TFHUaPanelStartDynamicCreate);
}

CV50::TClassId TFHUaPanelContinue::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TFHUaPanelContinueDynamicCreate);
}

CV50::TClassId TFHUaPanelFail::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TFHUaPanelFailDynamicCreate);
}

TFHUaPanelStart::TFHUaPanelStart() : TFHMgPanelStart(kUpInTheAir) {}
// Continue and fail use the same result base and differ only in the hide and end message entries
// they take from the row.
TFHUaPanelContinue::TFHUaPanelContinue() : TFHMgPanelResult(kUpInTheAir, kUpInTheAir.mHideContinue, kUpInTheAir.mMsgEnd) {}
TFHUaPanelFail::TFHUaPanelFail() : TFHMgPanelResult(kUpInTheAir, kUpInTheAir.mHideFail, kUpInTheAir.mMsgEndFail) {}
