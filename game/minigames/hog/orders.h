// TFHHogOrders: the hidden objects' order list on the status panel: one line per label of the
// level's enabled objects (in the order of each label's first object), "%s (%d)" while more
// than one of them is left. At most "order_max_visible" lines are listed; a listed line's
// objects may be picked. A line whose last object is found is struck out line by line (half a
// second a text line), then leaves the list, and the lines below slide up at 100 pixels a
// second while the next waiting one shows. The level reports finds in "hog_mg_found_object":
// every label written since the last frame counts.
#pragma once
#include "core/color.h"
#include "core/str.h"
#include "core/vec.h"

#include <list>
#include <memory>
#include <vector>

class TiXmlElement;
namespace CV50 {
class TSprite;
class TTextSprite;
class TWindowStyle;
} // namespace CV50

class TFHHogOrders {
public:
    static constexpr float kSlideSpeed = 100.0f;
    static constexpr float kStrokeSpeed = 2.0f;

    enum eOrderState { kOrderWaiting = 0, kOrderShown = 1, kOrderStriking = 2, kOrderDone = 3 };

    struct sOrderParams {
        CV50::TVec2 mStartPos;
        float mOffset = 0.0f;
        int mMaxVisible = 0;
        CV50::str mFont;
        int mTextSize = 0;
        int mLinePadding = 0;
        CV50::TColor mColor;
        int mTextLayer = 0;
        CV50::str mStrokeTexture;
        int mStrokeLayer = 0;

        // The keys beginning "order_" of the panel's style.
        static sOrderParams FromStyle(const CV50::TWindowStyle& style);
    };

    struct sOrder {
        sOrder(const CV50::str& label, const sOrderParams& params);
        void UpdateName();
        void SetState(eOrderState state);
        void SetPosition(CV50::TVec2 position);
        void UpdateMoving(float dt);
        void UpdateStroke(float dt);

        CV50::str mLabel;
        int mCount = 1;
        eOrderState mState = kOrderWaiting;
        float mStrokeProgress = 0.0f;
        int mStrokeLine = 0;
        float mStrokeOffset = 0.0f;
        float mLineStep = 0.0f;
        CV50::TVec2 mTarget;
        CV50::TVec2 mPos;
        float mHeight = 0.0f;
        std::shared_ptr<CV50::TTextSprite> mText;
        std::vector<std::shared_ptr<CV50::TSprite>> mStrokes;
    };

    explicit TFHHogOrders(const sOrderParams& params);
    ~TFHHogOrders();
    TFHHogOrders(const TFHHogOrders&) = delete;
    TFHHogOrders& operator=(const TFHHogOrders&) = delete;

    // Rebuilds the lines from the level element's enabled objects.
    void Load(const TiXmlElement* level);
    // A listed line has the label.
    bool AllowPick(const CV50::str& label) const;
    // Takes the finds, lists waiting lines where there is room, slides and strikes.
    void Update(float dt);

    const std::list<sOrder>& GetOrders() const { return mOrders; }

private:
    void Clear();
    void UpdateVisibility();
    void Found(const CV50::str& label);

    sOrderParams mParams;
    std::list<sOrder> mOrders;
};
