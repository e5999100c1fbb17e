// The shop's still scene: the current world's restaurant as it stood at the end of the level
// just played, dimmed, behind the upgrade strip. One class per world, all on TSHLevel; the
// shop screen makes the current world's (MakeShopLevel), updates it every frame (it does
// nothing) and deletes it when the shop ends. Each scene owns its objects, the room first.
// Main thread only.
#pragma once
#include "core/color.h"

#include <list>
#include <memory>

class TLRObject;
class TSHRoom;

class TSHLevel {
public:
    virtual ~TSHLevel() = default;
    virtual void Update(float dt) = 0;
};

// The scenes' shared plan: the room, then the world's objects, every one dimmed.
class TSHSceneLevel : public TSHLevel {
public:
    ~TSHSceneLevel() override;
    void Update(float /*dt*/) override {}

    TSHRoom* GetRoom() const { return mRoom; }
    std::list<TLRObject*> const& GetObjects() const { return mObjects; }

protected:
    explicit TSHSceneLevel(TSHRoom* room);
    // Dims every object through its tint.
    void Init();

    std::list<TLRObject*> mObjects;
    TSHRoom* mRoom;
};

class TPSSHLevel : public TSHSceneLevel {
public:
    TPSSHLevel();
};
class TLRSHLevel : public TSHSceneLevel {
public:
    TLRSHLevel();
};
class THHSHLevel : public TSHSceneLevel {
public:
    THHSHLevel();
};
class TSUBSHLevel : public TSHSceneLevel {
public:
    TSUBSHLevel();
};
class TTTSHLevel : public TSHSceneLevel {
public:
    TTTSHLevel();
};
class TGMSHLevel : public TSHSceneLevel {
public:
    TGMSHLevel();
};

// The scene of world 1 to 6; null for any other world.
std::unique_ptr<TSHLevel> MakeShopLevel(int world);
