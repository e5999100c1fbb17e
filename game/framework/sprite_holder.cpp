// TSpriteHolder: the game's top-level sprites and graphics-sync objects.
#include "framework/sprite_holder.h"

#include "render/draw_spec.h"
#include "render/sprite.h"

#include <algorithm>
#include <iterator>

TSpriteHolder* TSpriteHolder::sInstance = nullptr;

TSpriteHolder* TSpriteHolder::Create()
{
    Delete();
    sInstance = new TSpriteHolder();
    return sInstance;
}

void TSpriteHolder::Delete()
{
    delete sInstance;
    sInstance = nullptr;
}

TSpriteHolder::~TSpriteHolder()
{
    RemoveChildren();
    if (sInstance == this)
        sInstance = nullptr;
}

void TSpriteHolder::AddChild(const std::shared_ptr<CV50::TSprite>& sprite)
{
    if (!sprite)
        return;
    CV50::TDrawSpec& spec = sprite->GetDrawSpec();
    if (spec.mBlendMode == CV50::kBlendInherit)
        spec.mBlendMode = CV50::kBlendNormal;
    mSprites.push_back(sprite);
    mDirty = true;
}

void TSpriteHolder::RemoveChild(const std::shared_ptr<CV50::TSprite>& sprite)
{
    const auto found = std::find(mSprites.begin(), mSprites.end(), sprite);
    if (found == mSprites.end())
        return;
    if (mAnimating)
        mDropped.push_back(std::move(*found));
    mSprites.erase(found);
    mDirty = true;
}

void TSpriteHolder::RemoveChildren()
{
    if (mAnimating)
        std::move(mSprites.begin(), mSprites.end(), std::back_inserter(mDropped));
    mSprites.clear();
    mSyncObjects.clear();
    mDirty = true;
}

void TSpriteHolder::Animate()
{
    // A key frame's script may add or drop sprites: by index, and what is dropped meanwhile
    // stays alive until the pass ends. Neither the list nor each pointer is copied: this runs
    // over hundreds of sprites every step, and a copy of each pointer was a third of a level
    // bot's time.
    mAnimating = true;
    for (size_t i = 0; i < mSprites.size(); ++i)
        mSprites[i]->Animate();
    mAnimating = false;
    mDropped.clear();
}

void TSpriteHolder::Draw(int belowLayer)
{
    if (mDirty) {
        std::stable_sort(mSprites.begin(), mSprites.end(),
                         [](const auto& a, const auto& b) { return a->GetLayer() < b->GetLayer(); });
        mDirty = false;
    }
    for (TGraphSyncObject* object : mSyncObjects)
        object->GraphicsSync();
    // A sync may drop sprites: draw from a copy of the list.
    const std::vector<std::shared_ptr<CV50::TSprite>> sprites = mSprites;
    const CV50::TDrawSpec spec(CV50::TVec2(0, 0), 1.0f, 1.0f, CV50::kDrawStill);
    for (const auto& sprite : sprites)
        if (sprite->GetLayer() < belowLayer)
            sprite->Draw(spec, -1);
}

void TSpriteHolder::DrawFrom(int layer)
{
    const std::vector<std::shared_ptr<CV50::TSprite>> sprites = mSprites;
    const CV50::TDrawSpec spec(CV50::TVec2(0, 0), 1.0f, 1.0f, CV50::kDrawStill);
    for (const auto& sprite : sprites)
        if (sprite->GetLayer() >= layer)
            sprite->Draw(spec, -1);
}
