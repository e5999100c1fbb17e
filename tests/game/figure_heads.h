// Where the heads of the people in a restaurant are drawn, for the tests that keep the tutorials'
// arrows off them: the heroine's head below the mark her pictures carry at its top ("head"),
// and a guest's face below the top of what the guest's picture draws now (its first opaque row,
// read from the built picture), less the hair or hat on top. Heads in the game's art are about
// 60 pixels high at full size, as wide as high, over the figure's middle. Both restaurants'
// people are drawn so. THeads gathers the heads a frame shows and names those a drawn arrow lies
// over.
#pragma once
#include "core/rect.h"
#include "core/str.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "render/animation_file.h"
#include "render/draw_spec.h"
#include "restaurant/customer_base.h"
#include "support/golden_picture.h"
#include "support/hint_geometry.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace figureheads {

constexpr float kHeadSize = 60.0f;

// A head of the art's size at that scale, its top at the point.
inline CV50::TRect HeadBelow(float x, float top, float scale)
{
    const float size = kHeadSize * scale;
    return CV50::TRect(int(std::floor(x - size / 2)), int(std::floor(top)), int(std::ceil(x + size / 2)),
                       int(std::ceil(top + size)));
}

// The sprite's uniform scale.
inline float ScaleOf(CV50::TAnimatedSprite& sprite)
{
    const CV50::TMat3& matrix = sprite.GetDrawSpec().mMatrix;
    return std::hypot(matrix.m[0][0], matrix.m[0][1]);
}

// The heroine's head as her body's frame shows it now; none when the frame has no head mark.
inline std::optional<CV50::TRect> HeroineHead(CV50::TAnimatedSprite& body)
{
    CV50::TAnimatedTexture* picture = body.GetAnimatedTexture().get();
    if (!picture || !body.IsVisible())
        return std::nullopt;
    const int frame = body.GetCurrentFrame();
    int x = 0, y = 0;
    if (!picture->GetAnchorPoint(frame, CV50::str("head"), &x, &y))
        return std::nullopt;
    const CV50::TPoint reg = picture->GetRegistrationPoint(frame);
    const CV50::TMat3& matrix = body.GetDrawSpec().mMatrix;
    const float scale = ScaleOf(body);
    const float dx = float(x - reg.x) * scale * ((body.GetDrawSpec().mFlags & CV50::kDrawMirrorX) ? -1.0f : 1.0f);
    return HeadBelow(matrix.m[2][0] + dx, matrix.m[2][1] + float(y - reg.y) * scale, scale);
}

// The first row of the frame's picture that draws an opaque pixel, counted from the frame's top;
// none when the built picture cannot be read.
inline std::optional<int> DrawnTop(CV50::TAnimatedTexture& picture, int frame)
{
    const std::filesystem::path asset(picture.GetName().get_utf8());
    const std::filesystem::path sheet = std::filesystem::path(FRYHAVEN_RESOURCES) / "assets" / asset.parent_path() /
                                        (std::string(picture.GetDescription().mImageName.get_utf8()) + ".png");
    const testsupport::Picture pixels = testsupport::LoadPng(sheet);
    const CV50::TRect rect = picture.GetFrameRect(frame);
    for (int y = std::max(0, int(rect.top)); y < std::min(pixels.height, int(rect.bottom)); ++y)
        for (int x = std::max(0, int(rect.left)); x < std::min(pixels.width, int(rect.right)); ++x)
            if (pixels.bgra[(size_t(y) * size_t(pixels.width) + size_t(x)) * 4 + 3] > 128)
                return y - int(rect.top);
    return std::nullopt;
}

// A guest's face, standing or seated, as the body's frame shows it now: the head under the top of
// the picture, less its top quarter; none when the picture cannot be read.
inline std::optional<CV50::TRect> GuestFace(const TCustomerBase& guest)
{
    CV50::TAnimatedSprite& body = guest.GetBody();
    CV50::TAnimatedTexture* picture = body.GetAnimatedTexture().get();
    if (!picture || !body.IsVisible())
        return std::nullopt;
    const int frame = body.GetCurrentFrame();
    const std::optional<int> top = DrawnTop(*picture, frame);
    if (!top)
        return std::nullopt;
    const CV50::TMat3& matrix = body.GetDrawSpec().mMatrix;
    const float scale = ScaleOf(body);
    CV50::TRect face = HeadBelow(matrix.m[2][0],
                                 matrix.m[2][1] + float(*top - picture->GetRegistrationPoint(frame).y) * scale, scale);
    face.top += (face.bottom - face.top) / 4;
    return face;
}

// The heads of a frame that a tutorial's arrow must keep off, each with what it is for a message.
class THeads {
public:
    // A head, where one is drawn.
    void Add(const std::string& who, const std::optional<CV50::TRect>& head)
    {
        if (head)
            mHeads.push_back({who, *head});
    }
    void AddHeroine(CV50::TAnimatedSprite& body) { Add("the heroine's head", HeroineHead(body)); }
    void AddGuest(const TCustomerBase& guest) { Add("the face of a guest", GuestFace(guest)); }

    // The heads the arrow's picture meets, one by one for a message; empty when it meets none.
    std::string CoveredBy(const CV50::TRect& arrow) const
    {
        std::string covered;
        for (const auto& [who, head] : mHeads)
            if (testsupport::Meet(arrow, head))
                covered += (covered.empty() ? "" : ", ") + who + " " + testsupport::Describe(head);
        return covered;
    }

private:
    std::vector<std::pair<std::string, CV50::TRect>> mHeads;
};

} // namespace figureheads
