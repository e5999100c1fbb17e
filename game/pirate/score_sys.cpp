// TPSScoreSys: the instance of world 1.
#include "pirate/score_sys.h"

TPSScoreSys* TPSScoreSys::Create()
{
    Delete();
    sInstance = new TPSScoreSys;
    return sInstance;
}

void TPSScoreSys::Delete()
{
    delete sInstance;
    sInstance = nullptr;
}
