// TSpriteHolder: the game-wide list of top-level sprites that the active game window draws in
// one pass, by layer (restaurant objects, customers, effects, mini-game objects), and of the
// objects whose graphics are brought up to date just before that pass (TGraphSyncObject).
// Created by the game's init callback; the game loops animate it in their step, draw it and
// empty it when a level starts or ends. Its animations move on only in that step, never as they
// are drawn, so a level's rules that wait on them run the same drawn or not. Main thread only.
#pragma once
#include <limits>
#include <list>
#include <memory>
#include <vector>

namespace CV50 {
class TSprite;
}

// An object whose sprites follow its state: synchronised once a frame before drawing.
class TGraphSyncObject {
public:
    virtual ~TGraphSyncObject() = default;
    virtual void GraphicsSync() = 0;
};

class TSpriteHolder {
public:
    // Sprites from this layer on are what the player holds: the level loops draw them after
    // their panels, so a dragged group stays over the tutorial's arrow and the status bar.
    static constexpr int kHeldLayer = 3000;
    // A dragged group's guests: their legs (15 below) still fall in the held band.
    static constexpr int kDragLayer = kHeldLayer + 100;

    static TSpriteHolder* Create();
    static TSpriteHolder* GetInstance() { return sInstance; }
    static void Delete();

    ~TSpriteHolder();
    TSpriteHolder(const TSpriteHolder&) = delete;
    TSpriteHolder& operator=(const TSpriteHolder&) = delete;

    // A sprite that inherits its blend mode draws with normal blending here.
    void AddChild(const std::shared_ptr<CV50::TSprite>& sprite);
    // The first entry of that sprite; nothing changes when it is not held.
    void RemoveChild(const std::shared_ptr<CV50::TSprite>& sprite);
    // Empties both lists.
    void RemoveChildren();
    // Not owned: the object removes itself before it goes.
    void AddSyncObject(TGraphSyncObject* object) { mSyncObjects.push_back(object); }
    void RemoveSyncObject(TGraphSyncObject* object) { mSyncObjects.remove(object); }
    // Once a step, after the rules: every held sprite's animations, down its whole tree, move
    // on to their clocks' present (an animation's end is seen here, drawn or not).
    void Animate();
    // Sorts by layer when needed (sprites of one layer keep their order of adding), brings
    // the sync objects up to date, then draws every sprite below belowLayer as the last Animate
    // left it. The caller has opened 2D drawing.
    void Draw(int belowLayer = std::numeric_limits<int>::max());
    // The sprites from that layer on, as the last Draw sorted and brought them up to date.
    void DrawFrom(int layer);

    const std::vector<std::shared_ptr<CV50::TSprite>>& GetSprites() const { return mSprites; }
    bool IsDirty() const { return mDirty; }
    // Sorts again before the next draw: a held sprite changed its layer.
    void MarkDirty() { mDirty = true; }

private:
    TSpriteHolder() = default;

    static TSpriteHolder* sInstance;

    std::list<TGraphSyncObject*> mSyncObjects;
    std::vector<std::shared_ptr<CV50::TSprite>> mSprites;
    // What was dropped while Animate ran, alive until its pass ends.
    std::vector<std::shared_ptr<CV50::TSprite>> mDropped;
    bool mAnimating = false;
    bool mDirty = true;
};
