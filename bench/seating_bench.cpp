// Seating benchmark: the busy log ride (its fifth level's six seats taken, three groups waiting
// in line, the room and the kitchen) drawn on offscreen GL through the level runner, each
// iteration one whole frame of the sprites, against the renderer's bare batch of the same quads
// (each sprite's screen rectangle) from one small texture. The guests are seated through the
// level's mouse handlers, as the player seats them, while the level plays and is drawn frame by
// frame: the pointer takes a guest only where the guest is drawn. A room that does not fill fails
// the benchmark. Counters: the busy frame's draw calls and quads, and the ratio of its time to the
// bare batch's.
#include "framework/fx_support.h"
#include "framework/sprite_holder.h"
#include "platform/display.h"
#include "render/draw_spec.h"
#include "render/gl/gl_headers.h"
#include "render/loader.h"
#include "render/sprite.h"
#include "render/texture.h"
#include "render/renderer.h"
#include "render/surface_texture.h"
#include "restaurant/customer.h"
#include "restaurant/customer_group.h"
#include "restaurant/customer_place.h"
#include "restaurant/customer_queue.h"
#include "restaurant/level.h"
#include "restaurant/level_runner.h"

#include "scratch_home.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace CV50;

constexpr unsigned kSeatingLevel = 15;
constexpr int kSeatingFrameLimit = 60 * 60;
constexpr int kSeatingSeats = 6;
constexpr int kSeatingGroupsInLine = 3;

int Seated(const TLRLevel& level)
{
    return int(std::count_if(level.GetSeats().begin(), level.GetSeats().end(),
                             [](const TLRCustomerPlace* seat) { return seat->GetCustomer() != nullptr; }));
}

int InLine(const TLRCustomerQueue& queue)
{
    int groups = 0;
    for (int slot = 0; slot < queue.GetSlotCount(); ++slot)
        groups += queue.GetSlot(slot) ? 1 : 0;
    return groups;
}

bool InLine(const TLRCustomerQueue& queue, const TLRCustomerGroup* group)
{
    for (int slot = 0; slot < queue.GetSlotCount(); ++slot)
        if (queue.GetSlot(slot) == group)
            return true;
    return false;
}

void DrawFrame(TRenderer& renderer, const std::function<void()>& draw)
{
    renderer.BeginDraw();
    renderer.Begin2d();
    draw();
    renderer.End2d();
    renderer.EndDraw(true);
    glFinish();
}

// Every picture the sprite and its children show, loaded on this thread: the level runner stops
// the loader thread, which in the game has them loaded by the time they show.
void LoadShown(TSprite& sprite)
{
    if (const std::shared_ptr<TTexture>& texture = sprite.GetTexture();
        texture && texture->GetLoadState() == TAsset::kNotLoaded)
        TLoader::LoadNow(*texture);
    for (auto child = sprite.GetChildren().begin(), end = sprite.GetChildren().end(); child != end; ++child)
        LoadShown(**child);
}

// One frame of the level as the game plays it: the level steps, then is drawn (the animations'
// sheets load as they are first drawn).
void PlayFrame(TLRLevelRunner& runner, TRenderer& renderer)
{
    runner.Frame();
    TSpriteHolder& holder = *TSpriteHolder::GetInstance();
    for (const auto& sprite : holder.GetSprites())
        LoadShown(*sprite);
    DrawFrame(renderer, [&] { holder.Draw(); });
}

// A point over the seat's sitting box, found on a 10-pixel grid.
bool PointOver(const TLRCustomerQueue& queue, const TLRCustomerPlace* seat, TPoint& point)
{
    for (int y = 0; y < 768; y += 10)
        for (int x = 0; x < 1024; x += 10)
            if (queue.HitPlaces(TPoint(x, y)) == seat) {
                point = TPoint(x, y);
                return true;
            }
    return false;
}

// The pointer moved over the group's first member until the level points at it (a point where
// the member is drawn and nothing stands in front), searched on a 4-pixel grid over the member's
// standing figure; false when no point takes it.
bool PointAtGroup(TLRLevel& level, TLRCustomerGroup& group, TPoint& point)
{
    const TVec2 at = group.GetCustomers()[0]->GetPosition();
    for (int y = int(at.y) - 160; y <= int(at.y); y += 4)
        for (int x = int(at.x) - 40; x <= int(at.x) + 40; x += 4) {
            level.OnMouseMove(TPoint(x, y));
            if (level.GetPointedObject() == level.GetQueue() && group.GetOverCustomer() >= 0) {
                point = TPoint(x, y);
                return true;
            }
        }
    return false;
}

// The group dragged from the line onto the seat: pressed where the level points at it, dropped
// over the seat a frame later, a frame between the gestures; whether a guest sat down.
bool Drag(TLRLevelRunner& runner, TRenderer& renderer, TLRCustomerGroup& group, const TLRCustomerPlace& seat)
{
    TLRLevel& level = *runner.GetLevel();
    TPoint member, drop;
    if (!PointOver(*level.GetQueue(), &seat, drop) || !PointAtGroup(level, group, member))
        return false;
    const int seated = Seated(level);
    level.OnMouseDown(member);
    PlayFrame(runner, renderer);
    level.OnMouseMove(drop);
    PlayFrame(runner, renderer);
    level.OnMouseUp(drop);
    PlayFrame(runner, renderer);
    return Seated(level) > seated;
}

// A waiting group seated on free seats: the group nearest the head of the line first, each free
// seat in turn (a pair needs a table of two free seats); whether a guest sat down.
bool SeatAGroup(TLRLevelRunner& runner, TRenderer& renderer)
{
    TLRLevel& level = *runner.GetLevel();
    TLRCustomerQueue& queue = *level.GetQueue();
    for (int slot = queue.GetSlotCount() - 1; slot >= 0; --slot) {
        TLRCustomerGroup* group = queue.GetSlot(slot);
        if (!group || group->GetCustomers().empty() ||
            std::any_of(group->GetCustomers().begin(), group->GetCustomers().end(),
                        [](const TLRCustomer* guest) { return guest->GetState() != TLRCustomer::kWait; }))
            continue;
        for (const TLRCustomerPlace* seat : level.GetSeats()) {
            // A drag that did not seat the group played frames: the group may have left the line.
            if (!InLine(queue, group))
                return false;
            if (!seat->GetCustomer() && Drag(runner, renderer, *group, *seat))
                return true;
        }
    }
    return false;
}

// The screen rectangle of every visible sprite with a picture, children included, in drawing order.
void CollectQuads(TSprite& sprite, const TDrawSpec& parent, std::vector<TRect>& quads)
{
    if (!sprite.IsVisible())
        return;
    if (sprite.GetTexture())
        quads.push_back(sprite.GetRect(parent, 0));
    const TDrawSpec relative = sprite.GetDrawSpec().GetRelative(parent);
    for (auto child = sprite.GetChildren().begin(), end = sprite.GetChildren().end(); child != end; ++child)
        CollectQuads(**child, relative, quads);
}

double Seconds(const std::chrono::steady_clock::time_point& start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The busy frame against the bare batch of its quads, each iteration one of each.
void MeasureBusyFrame(benchmark::State& state, TRenderer& renderer)
{
    TSpriteHolder& holder = *TSpriteHolder::GetInstance();
    DrawFrame(renderer, [&] { holder.Draw(); });
    const unsigned drawCalls = renderer.GetDrawCallCount();
    std::vector<TRect> quads;
    for (const auto& sprite : holder.GetSprites())
        CollectQuads(*sprite, TDrawSpec(TVec2(0, 0), 1.0f, 1.0f, 0), quads);
    const std::shared_ptr<TSurfaceTexture> texture =
        TSurfaceTexture::Create(16, 16, true, TTexture::kTypePlain, true, false);
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    if (!texture || !texture->Lock(&pixels, &pitch, TTexture::kLockWrite)) {
        state.SkipWithError("no texture for the bare batch");
        return;
    }
    for (unsigned i = 0; i < pitch * 16; ++i)
        pixels[i] = TColor32(uint8_t(i * 13), uint8_t(i * 7), 200, 255);
    texture->Unlock();
    if (texture->GetLoadState() != TAsset::kLoaded) {
        state.SkipWithError("the bare batch's texture did not load");
        return;
    }
    double busy = 0, bare = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        DrawFrame(renderer, [&] { holder.Draw(); });
        busy += Seconds(start);
        start = std::chrono::steady_clock::now();
        DrawFrame(renderer, [&] {
            for (const TRect& quad : quads) {
                TDrawSpec spec(TVec2(0, 0), 1.0f, 1.0f, kDrawOwnOrigin);
                spec.mMatrix = fx::Transform(float(quad.right - quad.left) / 16.0f, float(quad.bottom - quad.top) / 16.0f,
                                             0.0f, TVec2(float(quad.left), float(quad.top)));
                texture->DrawSprite(spec);
            }
        });
        bare += Seconds(start);
    }
    state.counters["draw_calls"] = drawCalls;
    state.counters["quads"] = double(quads.size());
    state.counters["busy_over_bare"] = bare > 0 ? busy / bare : 0.0;
}

void BusyRestaurantDraw(benchmark::State& state)
{
    TBenchScratchHome home("seating_bench");
    if (!home.Made()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    // The pictures load on this thread, into the window's context, current throughout.
    if (!TDisplay::GetInstance()->OpenWindow() || !TDisplay::GetInstance()->MakeGLContextCurrent()) {
        state.SkipWithError("no window");
        TDisplay::DestroyInstance();
        return;
    }
    {
        TLRLevelRunner runner(FRYHAVEN_BUILD_DIR, 7);
        TLRLevel& level = runner.StartLevel(kSeatingLevel);
        TRenderer& renderer = *TRenderer::GetInstance();
        // As the program's window sets the renderer up (the level runner leaves it bare).
        renderer.SetOption(str("initcache"), str("1"));
        renderer.SetOption(str("width"), str("1024"));
        renderer.SetOption(str("height"), str("768"));
        renderer.SetViewport(TRect(0, 0, 1024, 768));
        renderer.PushClippingRectangle(TURect(0, 0, 1024, 768));
        TLRCustomerQueue* queue = level.GetQueue();
        for (int frame = 0; queue && frame < kSeatingFrameLimit &&
                            (Seated(level) < kSeatingSeats || InLine(*queue) < kSeatingGroupsInLine);
             ++frame) {
            if (Seated(level) < kSeatingSeats)
                SeatAGroup(runner, renderer);
            if (InLine(*queue) < kSeatingGroupsInLine)
                queue->ForceCustomer(1);
            PlayFrame(runner, renderer);
        }
        const int seated = Seated(level), inLine = queue ? InLine(*queue) : 0;
        state.counters["seated"] = seated;
        state.counters["groups_in_line"] = inLine;
        if (seated < kSeatingSeats || inLine < kSeatingGroupsInLine)
            state.SkipWithError(("the room did not fill: " + std::to_string(seated) + " of " +
                                 std::to_string(kSeatingSeats) + " seats taken, " + std::to_string(inLine) +
                                 " groups in line")
                                    .c_str());
        else
            MeasureBusyFrame(state, renderer);
    }
    TDisplay::DestroyInstance();
}
BENCHMARK(BusyRestaurantDraw)->Unit(benchmark::kMicrosecond);

} // namespace
