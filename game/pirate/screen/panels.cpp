// The pirate ship's panels: their create functions and class ids.
#include "pirate/screen/panels.h"

// Gives each of the ship's panels a function that creates it and a class id taken from that
// function's address, which IsKindOf compares.
CV50::TWindow* TPSPanelStatusDynamicCreate()
{
    return new TPSPanelStatus;
}

CV50::TClassId TPSPanelStatus::ClassId()
{
    // Different functions have different addresses, so the id is unique to this panel and the same
    // on each call, with no list of numbers to maintain.
    return reinterpret_cast<CV50::TClassId>(&TPSPanelStatusDynamicCreate);
}

CV50::TWindow* TPSPanelStartDynamicCreate()
{
    return new TPSPanelStart;
}

CV50::TClassId TPSPanelStart::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TPSPanelStartDynamicCreate);
}

CV50::TWindow* TPSPanelWinDynamicCreate()
{
    return new TPSPanelWin;
}

CV50::TClassId TPSPanelWin::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TPSPanelWinDynamicCreate);
}

CV50::TWindow* TPSPanelFailDynamicCreate()
{
    return new TPSPanelFail;
}

CV50::TClassId TPSPanelFail::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TPSPanelFailDynamicCreate);
}
