// TLRCustomer: the kind's configuration, read once per guest, and the colours.
#include "restaurant/customer.h"

#include "core/debug.h"
#include "framework/build_read.h"
#include "render/animated_sprite.h"
#include "restaurant/customer_file.h"
#include "restaurant/customer_item.h"

namespace {

// What a guest can do without reads as 0 when its file leaves it out: offsets, layers, mood
// rules and the apprentice's times.
int IntAttribute(const TiXmlElement* element, const char* name, const contentNumber::sRange& range)
{
    return buildRead::Int(element, name, buildRead::sMeaning{range}, buildRead::Or{0});
}

float FloatAttribute(const TiXmlElement* element, const char* name, const contentNumber::sRange& range)
{
    return buildRead::Float(element, name, buildRead::sMeaning{range}, buildRead::Or{0.0f});
}

int LayerAttribute(const TiXmlElement* element, const char* name)
{
    return buildRead::Int(element, name, buildRead::kLayer, buildRead::Or{0});
}

} // namespace

void TLRCustomer::SetColor(eCustomerColor colour)
{
    mColor = colour;
    ChangeTexture();
}

bool TLRCustomer::ColorTint(int colour, float rgb[3])
{
    CV50::TColor tint;
    if (!ColorTint(colour, tint))
        return false;
    rgb[0] = tint.r;
    rgb[1] = tint.g;
    rgb[2] = tint.b;
    return true;
}

void TLRCustomer::JudgeKind(int kind)
{
    const TiXmlElement* element = customerFile::Kind(kind);
    ForEachInterval(kind, [element](sTimeInterval TCustomerBase::*, const char* name) {
        sTimeInterval interval;
        customerFile::LoadInterval(interval, element, name);
    });
    for (const char* box : kBoxes)
        customerFile::Box(kind, box);
}

void TLRCustomer::Init()
{
    const TiXmlElement* root = customerFile::Root();
    // A missing kind or interval is a fault of the build; outside one its values read as 0.
    const TiXmlElement* kind = customerFile::Kind(mType);
    ReadRules(root, kind, {FloatAttribute, IntAttribute, LayerAttribute, customerFile::LoadInterval});
    Poly* outlines[] = {&mBBoxStand, &mBBoxSit};
    for (int box = 0; box < 2; ++box) {
        outlines[box]->Clear();
        for (const CV50::TVec2& point : customerFile::Box(mType, kBoxes[box]))
            outlines[box]->AddPoint(point);
    }

    mJukeboxPoints = IntAttribute(root, "jukebox_inc_mood_points", contentNumber::kMood);
    mPoweredJukeboxPoints = IntAttribute(root, "powered_jukebox_inc_mood_points", contentNumber::kMood);

    const CV50::str folder = mType + 1 <= 9 ? CV50::str::getFormatted("customers/0%d/", mType + 1)
                                            : CV50::str::getFormatted("customers/%d/", mType + 1);
    // The plain kind is never tinted: it has no masks.
    LoadLooks(folder, mType != kCustomerPlain);
}
