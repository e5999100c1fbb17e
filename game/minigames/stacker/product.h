// TFHStackerProduct: one product of the stacker, falling or stacked on the heroine's tray: a
// picture, an outline that lights up when the product is the next to land, and the outline
// polygon that catching and stacking use. Two products are of one kind when their pictures
// are the same text. A product without "bbox" can never be caught.
#pragma once
#include "core/str.h"
#include "core/vec.h"
#include "framework/poly.h"

#include <memory>

namespace CV50 {
class TSprite;
}

class TFHStackerProduct {
public:
    static constexpr float kHighlightSpeed = 10.0f;

    TFHStackerProduct(const TiXmlElement* type, bool bad);
    virtual ~TFHStackerProduct();
    // The numbers of a kind as its products read them ("power", the outline "bbox"). The level
    // reads every kind so as it loads, so that a fault of any kind is named then, not only once a
    // product of that kind falls (a kind's numbers are named once while its file stands).
    static void ReadNumbers(const TiXmlElement* type, unsigned& power, Poly& box);
    TFHStackerProduct(const TFHStackerProduct&) = delete;
    TFHStackerProduct& operator=(const TFHStackerProduct&) = delete;

    void SetLayer(int layer);
    void SetPosition(const CV50::TVec2& position);
    void SetSpeed(float speed) { mSpeed = speed; }
    void SetHightlighted(bool highlighted) { mHighlightTarget = highlighted ? 1.0f : 0.0f; }
    // The outlines cross or one lies inside the other.
    bool HitTest(const Poly& poly) const;
    // Falls by its speed; the outline fades toward its target.
    void Update(float dt);

    bool IsBad() const { return mBad; }
    unsigned GetPower() const { return mPower; }
    const CV50::TVec2& GetPosition() const { return mPos; }
    float GetSpeed() const { return mSpeed; }
    float GetHighlight() const { return mHighlight; }
    const Poly& GetLocalBox() const { return mLocalBox; }
    const Poly& GetBox() const { return mBox; }
    const CV50::str& GetPicture() const { return mPicture; }

private:
    void Init(const TiXmlElement* type);

    bool mBad;
    unsigned mPower = 1;
    int mLayer = 0;
    CV50::TVec2 mPos;
    float mSpeed = 0.0f;
    float mHighlight = 0.0f;
    float mHighlightTarget = 0.0f;
    Poly mLocalBox;
    Poly mBox;
    CV50::str mPicture;
    std::shared_ptr<CV50::TSprite> mSprite;
    std::shared_ptr<CV50::TSprite> mOutline;
};

// The points of a "bbox"-like attribute ("x y; x y; ..."), bounds computed once; empty: none.
void ParsePoly(Poly& poly, const TiXmlElement* element, const char* name);
