// The shop's still scene: the current world's restaurant as it stood at the end of the level
// just played, dimmed, behind the upgrade strip: the room, the food sources and stations the
// player owned then (from the previous level's record), the trash bin and the seats of that
// level with their colours. One class per world, all on TSHLevel; the shop screen makes the
// current world's (MakeShopLevel), updates it every frame (it does nothing, so no object of the
// scene ever moves) and deletes it when the shop ends. Each scene owns its objects, the seats
// first, then the room and the rest in creation order. The objects read their places from the
// same files the level reads, so the scene stands where the kitchen stood. Main thread only.
#pragma once
#include "shell/level_data.h"

#include <list>
#include <memory>
#include <vector>

class TLRObject;
class TPSCustomerPlace;
class TPSGameObject;
class TSHRoom;
class TSHRoom01;
class TiXmlElement;

class TSHLevel {
public:
    virtual ~TSHLevel() = default;
    virtual void Update(float dt) = 0;
};

// Worlds 2 to 6: the room, then one object per row of the world's table whose upgrade the
// previous record owns, then the seats; every object dimmed.
class TSHRestaurantLevel : public TSHLevel {
public:
    using TField = int32_t TLevelData::*;
    enum eKind { kSource, kStation, kTrashbin };
    // One object of the scene: its kind, its file ("{world}" stands for the world's folder) and
    // the field that owns it (null: always there). Its "level<n>" element is the field's value,
    // or level 1 where mFirstLevel is set or there is no field.
    struct TRow {
        eKind mKind;
        const char* mFile;
        TField mCondition = nullptr;
        bool mFirstLevel = false;
    };

    ~TSHRestaurantLevel() override;
    void Update(float /*dt*/) override {}

    TSHRoom* GetRoom() const { return mRoom; }
    std::list<TLRObject*> const& GetObjects() const { return mObjects; }

protected:
    TSHRestaurantLevel(TSHRoom* room, std::vector<TRow> const& rows);

private:
    // The row's object, or null when its upgrade is not owned or its file or level element is
    // missing (reported with one "ERROR: " line).
    static std::unique_ptr<TLRObject> Create(TRow const& row, TLevelData const& previous);
    // The seats in front of the list, then every object dimmed.
    void Init();

    std::list<TLRObject*> mObjects;
    TSHRoom* mRoom;
};

class TLRSHLevel : public TSHRestaurantLevel {
public:
    TLRSHLevel();
};
class THHSHLevel : public TSHRestaurantLevel {
public:
    THHSHLevel();
};
class TSUBSHLevel : public TSHRestaurantLevel {
public:
    TSUBSHLevel();
};
class TTTSHLevel : public TSHRestaurantLevel {
public:
    TTTSHLevel();
};
class TGMSHLevel : public TSHRestaurantLevel {
public:
    TGMSHLevel();
};

// World 1: the room, the trash station and the supply boxes the previous record owned, then the
// seats; every object dimmed. The room is a restaurant piece of the shop, kept beside the ship's
// own objects.
class TPSSHLevel : public TSHLevel {
public:
    TPSSHLevel();
    ~TPSSHLevel() override;
    void Update(float /*dt*/) override {}

    TSHRoom01* GetRoom() const { return mRoom.get(); }
    std::list<TPSGameObject*> const& GetObjects() const { return mObjects; }
    std::list<TPSCustomerPlace*> const& GetSeats() const { return mSeats; }

private:
    void Init();
    // Moves the seats and their tables right until no chair lies under the shop's frame.
    void ClearFrame();

    std::list<TPSGameObject*> mObjects;
    std::unique_ptr<TSHRoom01> mRoom;
    std::list<TPSCustomerPlace*> mSeats;
};

// The scene of world 1 to 6; null for any other world.
std::unique_ptr<TSHLevel> MakeShopLevel(int world);
