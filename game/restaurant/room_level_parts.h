// The parts of a room that follow the level as it runs, the same in the ship's room and in the
// room of worlds 2 to 6: the dish-of-the-day board, the closed sign and the customer tables the
// level's seats call for. Each room makes and places the pictures its own way and hands them
// over here. Main thread only.
#pragma once
#include "core/vec.h"
#include "core/str.h"

#include <memory>

class TBezierFunctionUnion;
class TSpriteText;
namespace CV50 {
class TSprite;
class TTexture;
} // namespace CV50

// The board shows its "on" picture while portions of the dish of the day are left and its "off"
// picture after the last one. While highlighted it glows, blinking by "config/curves/fx_item_blink.xml";
// without portions the glow goes out.
class TDishBoard {
public:
    // The board is placed and shows its "on" picture; the glow becomes its child.
    TDishBoard(const std::shared_ptr<CV50::TSprite>& board, const CV50::str& on, const CV50::str& off);
    ~TDishBoard();

    void HighLight(bool on);
    // Starts the blink from its beginning if the board lights up now with portions left.
    void RestartBlink();
    // Blinks the glow by dt seconds and follows the dish-of-the-day count.
    void Update(float dt);
    // The picture follows the dish-of-the-day count.
    void UpdateDishOfTheDay();

    const std::shared_ptr<CV50::TSprite>& GetBoard() const { return mBoard; }
    const std::shared_ptr<CV50::TSprite>& GetGlow() const { return mGlow; }

private:
    std::shared_ptr<CV50::TSprite> mBoard, mGlow;
    std::shared_ptr<CV50::TTexture> mOn, mOff;
    std::unique_ptr<TBezierFunctionUnion> mBlink;
    bool mGlowing = false;
};

// The sign and its text "closed_rest" (from the string table), hidden until the level's time has
// run out.
class TClosedSign {
public:
    // The placed sign; the text stays empty until SetText.
    explicit TClosedSign(const std::shared_ptr<CV50::TSprite>& sign);

    // The text in black in the font, centred on the point.
    void SetText(int layer, const CV50::TVec2& centre, const char* font);
    // Shows sign and text once the time is up.
    void Update();

    const std::shared_ptr<CV50::TSprite>& GetSign() const { return mSign; }
    // The text's sprite.
    const std::shared_ptr<TSpriteText>& GetLabel() const { return mText; }

private:
    std::shared_ptr<CV50::TSprite> mSign;
    std::shared_ptr<TSpriteText> mText;
};

// The customer tables' elements in the interior file; table n stands while n is below
// CustomerTableCount().
constexpr const char* kCustomerTableElements[3] = {"customer_table01", "customer_table02", "customer_table03"};

// One table per two seats of the current level (the children of its "places" element): tables 1,
// 2 and 3 stand from 1, 3 and 5 seats on. A level without "places" is reported and has none.
int CustomerTableCount();
