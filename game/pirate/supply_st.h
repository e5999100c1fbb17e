// TPSSupplySt: a supply box of the pirate ship's kitchen, an endless source of one item (raw
// items, centre items, sauces, dessert, snack, batter, ice). The heroine and the apprentice take
// copies of its item; the two raw-centre boxes instead pass their item on to the centre cook
// (their linked object) as a cooking order. The level points at a box by highlighting it.
#pragma once
#include "pirate/game_object.h"
#include "pirate/highlight.h"
#include "restaurant/level_sources.h"

#include <memory>

namespace CV50 {
class TSprite;
}

class TPSSupplySt : public TPSGameObject {
public:
    static constexpr const char* kFile = levelSources::kShipSupply.mFile;
    static constexpr const char* kRoot = levelSources::kShipSupply.mRoot;

    // The box of that name ("raw_left_1", "souse_2" ...); null, with an "ERROR: " line naming
    // the file and the element, when either is missing.
    static std::unique_ptr<TPSSupplySt> Create(const CV50::str& name);
    explicit TPSSupplySt(const TiXmlElement* element);
    ~TPSSupplySt() override;

    int GetObjectID() const override { return kPSSupply; }
    bool HitTest(const CV50::TPoint& point, const CV50::TDrawSpec& parent) override;
    void SetPosition(const CV50::TVec2& position) override;
    // The marker goes one layer above the box.
    void SetLayer(int layer) override;
    void SetTint(CV50::TColor color) override;
    void HighLight(bool on) override;
    void Update(float dt) override;
    // Gives a copy of the box's own item (whatever is passed) to every linked object; true when
    // all of them took it.
    bool SetItem(sPSItemInfo item) override;
    // A raw-centre box orders its item from the cook (unless only checking) and answers true;
    // any other box leaves the hands to the heroine's own rules.
    bool AquireTansyItem(sPSItemInfo& first, sPSItemInfo& second, bool checkOnly) override;
    bool IsAIReady() override { return true; }

    const std::shared_ptr<CV50::TSprite>& GetSprite() const { return mSprite; }
    bool IsHighLighted() const { return mHighlight.IsOn(); }

private:
    std::shared_ptr<CV50::TSprite> mSprite;
    sBounds mBounds;
    TPSHighlight mHighlight;
};
