// TLRCarPlace: reading the window file, the bell and the car's mood guard.
#include "restaurant/car_place.h"

#include "core/debug.h"
#include "framework/build_read.h"
#include "framework/resource_manager.h"
#include "framework/sprite_holder.h"
#include "framework/utils.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "restaurant/car.h"
#include "restaurant/customer_queue.h"

// Sets up a drive-through window from its XML file and then, each frame, hands its bell and
// pointed state to the car the queue holds. Init runs once from the constructor and does the
// reading and placing. Update does no timing of its own: the car decides when to ring and when to
// spare its hearts. Without the window file, mBell stays null, and the destructor and Update both
// allow for that.
const TiXmlElement* TLRCarPlace::WindowRoot()
{
    return buildRead::Root(CV50::str(kWindowFile), "c_car_window");
}

int TLRCarPlace::WindowLayer(const TiXmlElement* root)
{
    return buildRead::Int(root, "layer", buildRead::kLayer, buildRead::Or{0});
}

// The queue is kept as a bare pointer and not freed here, so it must stay alive as long as GetCar
// may be called.
TLRCarPlace::TLRCarPlace(TLRCustomerQueue* queue) : mQueue(queue)
{
    Init();
}

TLRCarPlace::~TLRCarPlace()
{
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        if (mBell)
            holder->RemoveChild(mBell);
}

void TLRCarPlace::Init()
{
    // Without its file the drive-through window stays shut (a fault of the build).
    const TiXmlElement* root = WindowRoot();
    if (!root)
        return;
    // The window file stands in for both the level element and the root element, as the window has
    // no separate level entry here.
    TLRObject::Init(root, root);
    // The window is clicked to serve a car, which drives in along its curve (a file the level
    // start has judged), and the heroine serves it from the window's cell.
    buildRead::ClickArea(root, "bbox");
    TResourceManager* resources = TResourceManager::GetInstance();
    // The fault is for a curve that is named but can't be fetched; without a resource manager a
    // named curve is reported too.
    if (const CV50::str curve = buildRead::Text(root, "curve"); curve.bytes() && !(resources && resources->GetXml(curve)))
        buildRead::Fault(buildRead::File(root), buildRead::Path(root),
                         "curve \"" + curve + "\" names no curve set; cars stand at the window");
    const CV50::TVec2 position = buildRead::BoardPlace(root, "pos_x", "pos_y");
    const CV50::TPoint controlPoint(buildRead::Int(root, "control_pnt_x", buildRead::kOffset),
                                    buildRead::Int(root, "control_pnt_y", buildRead::kOffset));
    const CV50::TVec2 bellOffset(buildRead::Float(root, "gong_off_x", buildRead::kOffset, buildRead::Or{0.0f}),
                                 buildRead::Float(root, "gong_off_y", buildRead::kOffset, buildRead::Or{0.0f}));
    const int layer = WindowLayer(root);

    // One layer above the window itself, so a window on layer 4 has its bell on 5.
    mBell = CV50::TAnimatedSprite::Create(layer + 1);
    if (resources) {
        CV50::str bell("restaurants/{world}/interior/bell");
        TResourceManager::ReplaceWorldName(bell);
        mBell->SetTexture(resources->GetAnimTexture(bell, true));
    }
    if (TUtils* utils = TUtils::GetInstance())
        mBell->SetClock(utils->GetTimer(TUtils::kGameTimer).GetClock());
    // The bell goes into the sprite holder on its own, so its place is worked out on the board: a
    // window at x 300 with offset 10 puts it at 310. Moving the window later doesn't move it.
    mBell->GetDrawSpec().mMatrix.m[2][0] = position.x + bellOffset.x;
    mBell->GetDrawSpec().mMatrix.m[2][1] = position.y + bellOffset.y;
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->AddChild(mBell);

    SetPosition(position);
    SetControlPoint(controlPoint);
    SetLayer(layer);
}

TLRCar* TLRCarPlace::GetCar() const
{
    return mQueue ? mQueue->GetCar() : nullptr;
}

void TLRCarPlace::Update(float)
{
    if (TLRCar* car = GetCar())
        car->WatchFromWindow(mBell.get(), IsPointed());
}
