// TLRPrimus: a burner of the granny at the burners. The granny installs a raw dish (Run) and
// answers its quality request when the player clicks the burner's quality button; the heroine
// takes the dish away as from any station. Built by its granny from the file its "primus"
// element names; the granny owns it. Main thread only.
#pragma once
#include "restaurant/button.h"
#include "restaurant/hot_station.h"

#include <memory>
#include <vector>

class TLRPrimus : public TLRHotStation {
public:
    TLRPrimus();
    ~TLRPrimus() override;

    eObjectID GetObjectID() const override { return kObjectGrannyPrimus; }
    bool IsObjectID(eObjectID id) const override { return id == kObjectGrannyPrimus || id == kObjectStation; }
    void Init(const TiXmlElement* level, const TiXmlElement* root) override;
    void SetLayer(int layer) override;
    void SetPosition(const CV50::TVec2& position) override;
    // With the quality given, an open request vanishes at once and is finished.
    void SetQuality(bool quality) override;
    // Appends the quality button.
    virtual void GetChildObjects(std::vector<TLRObject*>& children);

    TLRButton& GetQualityButton() { return *mButton; }

protected:
    void SetAnswerActive(bool active) override { mButton->SetActive(active); }
    void SetAnswerShown(bool shown) override { mButton->SetShown(shown); }

private:
    std::unique_ptr<TLRButton> mButton;
};
