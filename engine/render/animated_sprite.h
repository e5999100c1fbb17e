// TAnimatedSprite: a sprite that shows one frame of an animated texture, chosen directly or
// by a timeline played on a clock. Animated textures are shared, so each sprite keeps its own
// frame and sets the texture to it just before the texture is drawn, measured or hit-tested.
// The timeline advances with Animate, and while the sprite is drawn (also when it is invisible)
// unless the drawing is still (kDrawStill): then only its owner's Animate moves it on.
#pragma once
#include "core/str.h"
#include "render/sprite.h"

#include <memory>

namespace CV50 {

class TAnimatedTexture;
class T2dAnimation;
class T2dAnimationInstance;
class TClock;

class TAnimatedSprite : public TSprite {
public:
    explicit TAnimatedSprite(int layer) : TSprite(layer) {}
    ~TAnimatedSprite() override;

    static TClassId ClassId();
    const char* GetTypeName() const override { return "TAnimatedSprite"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TSprite::IsKindOf(id); }

    // A new sprite without texture; SetTexture gives it one.
    static std::shared_ptr<TAnimatedSprite> Create(int layer);

    void Draw(const TDrawSpec& parent, int depth) override;
    void Animate() override;
    TRect GetRect(const TDrawSpec& parent, int depth) override;
    bool HitTest(const TPoint& point, const TDrawSpec& parent, int threshold, int depth) override;
    // Any texture; an animated one is shown from frame 0.
    void SetTexture(const std::shared_ptr<TTexture>& texture) override;

    // -1 shows nothing; below -1 is ignored. A frame the texture lacks is stored only.
    virtual void SetCurrentFrame(int frame);
    virtual int GetCurrentFrame() { return mCurrentFrame; }
    // 1 without an animated texture.
    virtual int GetNumFrames();

    const std::shared_ptr<TAnimatedTexture>& GetAnimatedTexture() const { return mAnimatedTexture; }
    // Plays the timeline from its start on the sprite's clock; none stops.
    void Play(const std::shared_ptr<T2dAnimation>& timeline);
    // The animated texture's timeline of that name; a name it lacks stops.
    void Play(const str& timeline);
    void Stop();
    // New instances run on the clock; a running one moves to it.
    void SetClock(const std::shared_ptr<TClock>& clock);
    // The sprite's own timeline, or (with depth) one of its animated descendants' reached
    // through animated sprites only.
    bool IsPlaying(int depth);
    const std::shared_ptr<T2dAnimationInstance>& GetInstance() const { return mInstance; }

private:
    // The timeline moves on to its clock's present and the sprite shows its frame.
    void AdvanceTimeline();

    int mCurrentFrame = 0;
    std::shared_ptr<TAnimatedTexture> mAnimatedTexture;
    std::shared_ptr<T2dAnimationInstance> mInstance;
    std::shared_ptr<TClock> mClock;
};

} // namespace CV50
