// The shop scenes. The room is the first object; the scene tints every object with the shop's
// dimming, which the rooms of worlds 2 to 6 have already taken themselves.
#include "shop/shop_level.h"

#include "shop/shop_object.h"
#include "shop/shop_rooms.h"

TSHSceneLevel::TSHSceneLevel(TSHRoom* room) : mRoom(room)
{
    mObjects.push_back(room);
}

TSHSceneLevel::~TSHSceneLevel()
{
    for (TLRObject* object : mObjects)
        delete object;
    mObjects.clear();
}

void TSHSceneLevel::Init()
{
    for (TLRObject* object : mObjects)
        if (object)
            object->SetTint(TSHShopObject::kDimmed);
}

TPSSHLevel::TPSSHLevel() : TSHSceneLevel(new TSHRoom01)
{
    Init();
}

TLRSHLevel::TLRSHLevel() : TSHSceneLevel(new TSHRoomLogRide)
{
    Init();
}

THHSHLevel::THHSHLevel() : TSHSceneLevel(new TSHRoom02)
{
    Init();
}

TSUBSHLevel::TSUBSHLevel() : TSHSceneLevel(new TSHRoom02)
{
    Init();
}

TTTSHLevel::TTTSHLevel() : TSHSceneLevel(new TSHRoom02)
{
    Init();
}

TGMSHLevel::TGMSHLevel() : TSHSceneLevel(new TSHRoomLogRide)
{
    Init();
}

std::unique_ptr<TSHLevel> MakeShopLevel(int world)
{
    switch (world) {
    case 1: return std::make_unique<TPSSHLevel>();
    case 2: return std::make_unique<TLRSHLevel>();
    case 3: return std::make_unique<THHSHLevel>();
    case 4: return std::make_unique<TSUBSHLevel>();
    case 5: return std::make_unique<TTTSHLevel>();
    case 6: return std::make_unique<TGMSHLevel>();
    default: return nullptr;
    }
}
