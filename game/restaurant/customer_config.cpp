// TLRCustomer: the kind's configuration, read once per guest, and the colours.
#include "restaurant/customer.h"

#include "core/debug.h"
#include "fs/xml.h"
#include "render/animated_sprite.h"
#include "restaurant/customer_file.h"
#include "restaurant/customer_item.h"
#include "restaurant/kitchen_xml.h"
#include "restaurant/level_sources.h"

namespace {

constexpr const char* kCustomersFile = levelSources::kGuests.mFile;
constexpr const char* kBoxesFile = levelSources::kGuestBoxes.mFile;
// The kitchen's readers, bound to their defaults: a missing attribute reads as 0.
int IntAttribute(const TiXmlElement* element, const char* name, const contentNumber::sRange& range)
{
    return kitchenXml::Int(element, name, range);
}

float FloatAttribute(const TiXmlElement* element, const char* name, const contentNumber::sRange& range)
{
    return kitchenXml::Float(element, name, range);
}

int LayerAttribute(const TiXmlElement* element, const char* name)
{
    return kitchenXml::Layer(element, name);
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

void TLRCustomer::Init()
{
    CV50::str file;
    const TiXmlElement* root = customerFile::Root(kCustomersFile, file);
    const CV50::str element = customerFile::KindElement(mType);
    // A missing kind is reported once; its intervals and values then read as 0.
    const TiXmlElement* kind = customerFile::Child(root, element, file);

    const auto interval = [&file](sTimeInterval& target, const TiXmlElement* parent, const char* name) {
        customerFile::LoadInterval(target, parent, name, file);
    };
    ReadRules(root, kind, {FloatAttribute, IntAttribute, LayerAttribute, interval});

    CV50::str boxesFile;
    const TiXmlElement* boxes = customerFile::Child(customerFile::Root(kBoxesFile, boxesFile), element, boxesFile);
    mBBoxStand.Clear();
    mBBoxSit.Clear();
    if (const TiXmlElement* stand = customerFile::Child(boxes, CV50::str("bbox_stand"), boxesFile))
        mBBoxStand.Load(stand);
    if (const TiXmlElement* sit = customerFile::Child(boxes, CV50::str("bbox_sit"), boxesFile))
        mBBoxSit.Load(sit);

    mJukeboxPoints = IntAttribute(root, "jukebox_inc_mood_points", contentNumber::kMood);
    mPoweredJukeboxPoints = IntAttribute(root, "powered_jukebox_inc_mood_points", contentNumber::kMood);

    const CV50::str folder = mType + 1 <= 9 ? CV50::str::getFormatted("customers/0%d/", mType + 1)
                                            : CV50::str::getFormatted("customers/%d/", mType + 1);
    // The plain kind is never tinted: it has no masks.
    LoadLooks(folder, mType != kCustomerPlain);
}
