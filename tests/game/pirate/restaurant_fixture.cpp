// PSRestaurantTest.
#include "game/pirate/restaurant_fixture.h"

#include "framework/fx_particles.h"
#include "framework/storage.h"
#include "pirate/place_holder.h"
#include "render/draw_spec.h"
#include "shell/user_data.h"

namespace pirate_test {

// Builds a restaurant on top of the kitchen fixture and plays it frame by frame. SetUp prepares
// the place holder and the user data; a test then calls BuildSeats before BuildQueue, since the
// queue is given the seats that exist at that moment. Frame moves everything on, and the mouse
// helpers act on the queue, so they need it built.
void PSRestaurantTest::SetUp()
{
    PSKitchenTest::SetUp();
    TPSPlaceHolder::Create();
    TUserData& user = *TUserData::GetInstance();
    user.mWorld = 1;
    user.mLevelTime = 10000.0f;
}

void PSRestaurantTest::TearDown()
{
    // The queue was given plain pointers to the seats, so it goes before them.
    mQueue.reset();
    mSeats.clear();
    TPSPlaceHolder::Delete();
    TUserData::GetInstance()->mLevelElement = nullptr;
    PSKitchenTest::TearDown();
}

void PSRestaurantTest::BuildSeats(const std::vector<int>& colours)
{
    for (size_t i = 0; i < colours.size(); ++i) {
        auto seat = std::make_unique<TPSCustomerPlace>();
        seat->SetColor(colours[i]);
        seat->SetNumber(int(i) + 1);
        seat->Init(int(colours.size()), int(i) + 1);
        TPSPlaceHolder::GetInstance()->AddPlace(seat.get());
        mSeats.push_back(std::move(seat));
    }
}

void PSRestaurantTest::BuildQueue(const char* schedule)
{
    mLevelFile.Clear();
    mLevelFile.Parse((CV50::str("<level>") + schedule + "</level>").get_utf8());
    // The element belongs to mLevelFile, so the pointer lasts only as long as the parsed document.
    TUserData::GetInstance()->mLevelElement = mLevelFile.FirstChildElement("level");
    mQueue = std::make_unique<TPSCustomerQueue>();
    for (const auto& seat : mSeats)
        mQueue->AddCustomerPlace(seat.get());
}

void PSRestaurantTest::Frame()
{
    mRunner->Frame();
    for (auto seat = mSeats.rbegin(); seat != mSeats.rend(); ++seat)
        (*seat)->Update(kDt);
    if (mQueue)
        mQueue->Update(kDt);
}

void PSRestaurantTest::Press(CV50::TPoint at)
{
    // OnMouseDown takes no point; the position reaches the queue through the hit test just before
    // it.
    mQueue->HitTest(at, CV50::TDrawSpec());
    mQueue->OnMouseDown();
}

void PSRestaurantTest::Move(CV50::TPoint to)
{
    mQueue->HitTest(to, CV50::TDrawSpec());
    mQueue->OnMouseMove(to);
}

void PSRestaurantTest::Release()
{
    mQueue->OnMouseUp();
}

void PSRestaurantTest::Drag(CV50::TPoint from, CV50::TPoint to)
{
    Press(from);
    Move(to);
    Release();
}

CV50::TPoint PSRestaurantTest::Body(const CV50::TVec2& feet)
{
    // Screen y grows downwards, so feet at (300, 500) give (300, 440).
    return CV50::TPoint(int(feet.x), int(feet.y) - 60);
}

CV50::TPoint PSRestaurantTest::Seat(const TPSCustomerPlace& seat)
{
    const CV50::TVec2& p = seat.GetCustomerPos();
    return CV50::TPoint(int(p.x), int(p.y) - 60);
}

int PSRestaurantTest::Score() const
{
    return TUserData::GetInstance()->mCurrentRecord.mLevelScore;
}

} // namespace pirate_test
