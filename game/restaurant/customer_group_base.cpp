// The groups' hint labels.
#include "restaurant/customer_group_base.h"

#include "core/platform.h"
#include "fs/string_table.h"
#include "text/text_graphic.h"

std::shared_ptr<TSpriteText> NewGroupHint(int hint)
{
    // In the order of TCustomerGroupBase::eHint.
    static constexpr const char* kKeys[] = {"need_1_seat", "need_2_seats", "clear_dishes_sit", "need_number_sit"};
    CV50::TPlatform* platform = CV50::TPlatform::GetInstance();
    // The index is not checked: hint must be 0 to 3, as the group's constructor passes it.
    const CV50::str key(kKeys[hint]);
    // Without a loaded string table the label shows the key itself.
    const CV50::str text =
        platform && platform->IsStringTableLoaded() ? platform->GetStringTable()->GetString(key) : key;
    // The text's 300 and 200 match the rectangle OnMouseMove sets: 150 + 150 across, 170 + 30
    // down.
    auto label = TSpriteText::Create(1000);
    // Centred both ways.
    label->mText = CV50::TTextGraphic::Create(text, 300, 200, 5, CV50::str("fonts/vagrounded.mvec"), 20,
                                              CV50::TColor(0, 0, 0, 1));
    label->SetVisible(false);
    return label;
}
