// TSynchroAnimatedSprite: an animated sprite that, whenever it is drawn, shows the frame its
// master animated sprite shows at that moment; an extra layer kept in step with another
// sprite. Without a master it animates on its own.
#pragma once
#include "render/animated_sprite.h"

class TSynchroAnimatedSprite : public CV50::TAnimatedSprite {
public:
    explicit TSynchroAnimatedSprite(int layer) : CV50::TAnimatedSprite(layer) {}
    static std::shared_ptr<TSynchroAnimatedSprite> Create(int layer);

    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TSynchroAnimatedSprite"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || CV50::TAnimatedSprite::IsKindOf(id); }

    void Draw(const CV50::TDrawSpec& parent, int depth) override;

    // Set by the owner; held for as long as it is set.
    std::shared_ptr<CV50::TAnimatedSprite> mMaster;
};
