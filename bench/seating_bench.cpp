// Seating benchmark: the busy log ride (its fifth level's six seats taken, three groups waiting
// in line, the room and the kitchen) drawn on offscreen GL through the level runner, each
// iteration one whole frame of the sprites, against the renderer's bare batch of the same quads
// (each sprite's screen rectangle) from one small texture. The guests are seated through the level's mouse handlers, as the player
// seats them. Counters: the busy frame's draw calls and quads, and the ratio of its time to the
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

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace CV50;

constexpr unsigned kSeatingLevel = 15;
constexpr int kSeatingFrameLimit = 60 * 300;

int Seated(const TLRLevel& level)
{
    return int(std::count_if(level.GetSeats().begin(), level.GetSeats().end(),
                             [](const TLRCustomerPlace* seat) { return seat->GetCustomer() != nullptr; }));
}

int InLine(const TLRCustomerQueue& queue)
{
    int groups = 0;
    for (int place = 0; place < 3; ++place)
        groups += queue.GetSlot(place) ? 1 : 0;
    return groups;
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

// The group at the head of the line dragged onto the first free seat; false when it cannot be.
bool SeatTheHead(TLRLevelRunner& runner)
{
    TLRLevel& level = *runner.GetLevel();
    TLRCustomerQueue& queue = *level.GetQueue();
    TLRCustomerGroup* group = queue.GetSlot(0);
    if (!group || group->GetCustomers().empty() || group->GetCustomers().back()->GetState() != TLRCustomer::kWait)
        return false;
    const auto free = std::find_if(level.GetSeats().begin(), level.GetSeats().end(),
                                   [](const TLRCustomerPlace* seat) { return !seat->GetCustomer(); });
    TPoint seat;
    if (free == level.GetSeats().end() || !PointOver(queue, *free, seat))
        return false;
    const TVec2 at = group->GetCustomers()[0]->GetPosition();
    const TPoint member(int(at.x), int(at.y) - 65);
    level.OnMouseMove(member);
    runner.Frame();
    level.OnMouseDown(member);
    level.OnMouseMove(seat);
    runner.Frame();
    level.OnMouseUp(seat);
    runner.Frame();
    return true;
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

void DrawFrame(TRenderer& renderer, const std::function<void()>& draw)
{
    renderer.BeginDraw();
    renderer.Begin2d();
    draw();
    renderer.End2d();
    renderer.EndDraw(true);
    glFinish();
}

double Seconds(const std::chrono::steady_clock::time_point& start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BusyRestaurantDraw(benchmark::State& state)
{
    char home[] = "/tmp/fryhaven_seating_bench_XXXXXX";
    if (!mkdtemp(home)) {
        state.SkipWithError("no scratch folder");
        return;
    }
    setenv("XDG_DATA_HOME", home, 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The pictures load on this thread, into the window's context, current throughout.
    if (!TDisplay::GetInstance()->OpenWindow() || !TDisplay::GetInstance()->MakeGLContextCurrent()) {
        state.SkipWithError("no window");
        TDisplay::DestroyInstance();
        return;
    }
    {
        TLRLevelRunner runner(FRYHAVEN_BUILD_DIR, 7);
        TLRLevel& level = runner.StartLevel(kSeatingLevel);
        TLRCustomerQueue& queue = *level.GetQueue();
        for (int frame = 0; frame < kSeatingFrameLimit && (Seated(level) < 6 || InLine(queue) < 3); ++frame) {
            if (Seated(level) < 6)
                SeatTheHead(runner);
            if (InLine(queue) < 3)
                queue.ForceCustomer(1);
            runner.Frame();
        }
        state.counters["seated"] = Seated(level);
        state.counters["groups_in_line"] = InLine(queue);

        TRenderer& renderer = *TRenderer::GetInstance();
        // As the program's window sets the renderer up (the level runner leaves it bare).
        renderer.SetOption(str("initcache"), str("1"));
        renderer.SetOption(str("width"), str("1024"));
        renderer.SetOption(str("height"), str("768"));
        renderer.SetViewport(TRect(0, 0, 1024, 768));
        renderer.PushClippingRectangle(TURect(0, 0, 1024, 768));
        TSpriteHolder& holder = *TSpriteHolder::GetInstance();
        // The level runner stops the loader thread: the pictures shown load here, on this thread.
        for (const auto& sprite : holder.GetSprites())
            if (const std::shared_ptr<TTexture>& texture = sprite->GetTexture())
                TLoader::LoadNow(*texture);
        // The first frame also loads the animations' sheets, which are asked for as they draw.
        DrawFrame(renderer, [&] { holder.Draw(); });
        const unsigned drawCalls = renderer.GetDrawCallCount();
        std::vector<TRect> quads;
        for (const auto& sprite : holder.GetSprites())
            CollectQuads(*sprite, TDrawSpec(TVec2(0, 0), 1.0f, 1.0f, 0), quads);
        const std::shared_ptr<TSurfaceTexture> texture =
            TSurfaceTexture::Create(16, 16, true, TTexture::kTypePlain, true, false);
        TColor32* pixels = nullptr;
        unsigned pitch = 0;
        if (texture && texture->Lock(&pixels, &pitch, TTexture::kLockWrite)) {
            for (unsigned i = 0; i < pitch * 16; ++i)
                pixels[i] = TColor32(uint8_t(i * 13), uint8_t(i * 7), 200, 255);
            texture->Unlock();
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
    TDisplay::DestroyInstance();
    std::filesystem::remove_all(home);
}
BENCHMARK(BusyRestaurantDraw)->Unit(benchmark::kMicrosecond);

} // namespace
