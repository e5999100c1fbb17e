// Where a sprite's picture stands on the screen, for the tests that keep things whole on it:
// the box of the opaque pixels of the picture it shows now (a plain picture, or the current frame
// of an animation), read from the built picture file and laid on the sprite's rectangle under its
// parent (its place, scale, registration point and mirroring). A picture's transparent margins
// are no part of it: a guest's frame reaches far above his head.
#pragma once
#include "game/restaurant/walker_screen_support.h"

#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "render/animation_file.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "render/texture.h"
#include "support/golden_picture.h"

#include <filesystem>
#include <map>
#include <string>

namespace spriteboxes {

using walkerscreen::Box;

// The draw settings (TDrawSpec) of a sprite held at the screen's origin.
inline const CV50::TDrawSpec& Screen()
{
    static const CV50::TDrawSpec screen(CV50::TVec2(0, 0), 1.0f, 1.0f, 0);
    return screen;
}

class TSpriteBoxes {
public:
    // The box of what the shown sprite draws (its own picture, not its children); empty for a
    // hidden sprite or one without a picture.
    Box Of(CV50::TSprite& sprite, const CV50::TDrawSpec& parent = Screen())
    {
        Box box;
        if (!sprite.IsVisible())
            return box;
        std::filesystem::path file;
        CV50::TRect frame;
        if (auto* animated = dynamic_cast<CV50::TAnimatedSprite*>(&sprite); animated && animated->GetAnimatedTexture()) {
            CV50::TAnimatedTexture& picture = *animated->GetAnimatedTexture();
            const std::filesystem::path name(picture.GetName().get_utf8());
            file = name.parent_path() / (std::string(picture.GetDescription().mImageName.get_utf8()) + ".png");
            frame = picture.GetFrameRect(animated->GetCurrentFrame());
        } else if (sprite.GetTexture()) {
            file = std::string(sprite.GetTexture()->GetName().get_utf8()) + ".png";
            frame = CV50::TRect(0, 0, int(sprite.GetTexture()->GetWidth()), int(sprite.GetTexture()->GetHeight()));
        } else {
            return box;
        }
        const Box opaque = Opaque(file, frame);
        if (opaque.Empty() || frame.right <= frame.left || frame.bottom <= frame.top)
            return box;
        // The rectangle the whole frame is drawn in, and the frame's opaque part laid on it.
        const CV50::TRect drawn = sprite.GetRect(parent, 0);
        const float sx = float(drawn.right - drawn.left) / float(frame.right - frame.left);
        const float sy = float(drawn.bottom - drawn.top) / float(frame.bottom - frame.top);
        const int width = frame.right - frame.left;
        const bool mirrored = (sprite.GetDrawSpec().GetRelative(parent).mFlags & CV50::kDrawMirrorX) != 0;
        const int left = mirrored ? width - 1 - opaque.right : opaque.left;
        const int right = mirrored ? width - 1 - opaque.left : opaque.right;
        box.left = drawn.left + int(float(left) * sx);
        box.right = drawn.left + int(float(right + 1) * sx) - 1;
        box.top = drawn.top + int(float(opaque.top) * sy);
        box.bottom = drawn.top + int(float(opaque.bottom + 1) * sy) - 1;
        return box;
    }

    // A child's box, its parent held at the screen's origin.
    Box OfChild(CV50::TSprite& child, CV50::TSprite& parent)
    {
        return parent.IsVisible() ? Of(child, parent.GetDrawSpec().GetRelative(Screen())) : Box();
    }

private:
    // The opaque pixels of the frame of the built picture, in pixels from the frame's corner.
    Box Opaque(const std::filesystem::path& file, const CV50::TRect& frame)
    {
        const std::string key = file.string() + "#" + std::to_string(frame.left) + "," + std::to_string(frame.top);
        if (const auto found = mOpaque.find(key); found != mOpaque.end())
            return found->second;
        auto sheet = mSheets.find(file.string());
        if (sheet == mSheets.end())
            sheet = mSheets.emplace(file.string(), testsupport::LoadPng(std::filesystem::path(FRYHAVEN_RESOURCES) / "assets" / file))
                        .first;
        const testsupport::Picture& pixels = sheet->second;
        Box box;
        for (int y = std::max(0, int(frame.top)); y < std::min(pixels.height, int(frame.bottom)); ++y)
            for (int x = std::max(0, int(frame.left)); x < std::min(pixels.width, int(frame.right)); ++x)
                if (pixels.bgra[(size_t(y) * size_t(pixels.width) + size_t(x)) * 4 + 3] > 128) {
                    box.left = std::min(box.left, x - int(frame.left));
                    box.right = std::max(box.right, x - int(frame.left));
                    box.top = std::min(box.top, y - int(frame.top));
                    box.bottom = std::max(box.bottom, y - int(frame.top));
                }
        return mOpaque[key] = box;
    }

    std::map<std::string, testsupport::Picture> mSheets;
    std::map<std::string, Box> mOpaque;
};

} // namespace spriteboxes
