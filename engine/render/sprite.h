// TSprite: the node of the engine's retained 2D scene - a texture drawn through a draw
// specification relative to the parent's, with a layer, a visibility flag and child sprites kept
// in layer order (negative layers under the parent, the others over it). Sprites answer their
// screen rectangle and whether a point hits them, optionally only where the drawn pixels are
// opaque enough. Main thread.
#pragma once
#include "core/class_id.h"
#include "core/qn_link_list.h"
#include "core/rect.h"
#include "render/draw_spec.h"

#include <memory>

namespace CV50 {

class TTexture;

class TSprite : public std::enable_shared_from_this<TSprite> {
public:
    // Depth arguments: 0 the sprite only, n that many levels of children, -1 (any negative
    // value) the whole subtree.
    static constexpr int kWholeTree = -1;

    explicit TSprite(int layer);
    virtual ~TSprite();
    TSprite(const TSprite&) = delete;
    TSprite& operator=(const TSprite&) = delete;

    static TClassId ClassId();
    virtual const char* GetTypeName() const { return "TSprite"; }
    virtual bool IsKindOf(TClassId id) const { return id == ClassId(); }
    virtual bool _IsKindOf(TClassId id) const { return IsKindOf(id); }
    // The sprite as a T, or empty when it is of another kind or not held by a shared pointer.
    template <class T>
    std::shared_ptr<T> GetCast()
    {
        if (!IsKindOf(T::ClassId()))
            return {};
        return std::static_pointer_cast<T>(weak_from_this().lock());
    }

    // A new sprite; a texture is given through SetTexture, so derived behaviour applies.
    static std::shared_ptr<TSprite> Create(int layer, const std::shared_ptr<TTexture>& texture);

    // In 2D mode: children with negative layers, then this sprite, then the other children.
    virtual void Draw(const TDrawSpec& parent, int depth);
    // Moves the animations of the whole subtree on to their clocks' present, shown or not; a
    // tree its owner animates so is drawn with kDrawStill. A plain sprite only passes it on.
    virtual void Animate();
    virtual bool RemoveChild(const std::shared_ptr<TSprite>& child);
    // In screen pixels; an untextured childless sprite has the empty rectangle
    // (10000000, 10000000, -10000000, -10000000), which any union replaces.
    virtual TRect GetRect(const TDrawSpec& parent, int depth);
    // Inside the rectangle (right and bottom edges excluded); with a threshold of 0 or more
    // the drawn alpha at the point must also reach it.
    virtual bool HitTest(const TPoint& point, const TDrawSpec& parent, int threshold, int depth);
    virtual void SetTexture(const std::shared_ptr<TTexture>& texture) { mTexture = texture; }
    // Stable: siblings of one layer keep the order they were added in.
    virtual void ResortSprites() { mChildren.sort(); }
    virtual void DrawSprite(const TDrawSpec& spec);

    TSprite& SetVisible(bool visible)
    {
        mVisible = visible;
        return *this;
    }
    bool IsVisible() const { return mVisible; }
    int GetLayer() const { return mLayer; }
    // Re-sorts the parent's children unless noResort (the caller then calls ResortSprites).
    void SetLayer(int layer, bool noResort = false);
    // Moves the child here from any other parent; appended after the children of its layer
    // unless noSort.
    void AddChild(const std::shared_ptr<TSprite>& child, bool noSort = false);
    void RemoveChildren();

    TSprite* GetParent() const { return mParent; }
    const std::shared_ptr<TTexture>& GetTexture() const { return mTexture; }
    TDrawSpec& GetDrawSpec() { return mDrawSpec; }
    TQnLinkList<std::shared_ptr<TSprite>>& GetChildren() { return mChildren; }

    // Live sprites; also published as the configuration value "current_sprite_count".
    static int GetSpriteCount() { return gSpriteCount; }

private:
    static void PublishSpriteCount();

    static int gSpriteCount;
    // The 4 x 4 render target of alpha hit tests, shared by all sprites while any exist.
    static std::shared_ptr<TTexture> gPickTarget;

    TSprite* mParent = nullptr; // not owning: parents hold their children
    bool mVisible = true;
    int mLayer;
    std::shared_ptr<TTexture> mTexture;
    TDrawSpec mDrawSpec; // relative to the parent's
    TQnLinkList<std::shared_ptr<TSprite>> mChildren;
};

// Children sort by layer.
bool operator<(const std::shared_ptr<TSprite>& a, const std::shared_ptr<TSprite>& b);

} // namespace CV50
