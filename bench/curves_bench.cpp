// Curve playback benchmark: 1,000 playbacks that each read four curves by name per frame,
// against the same interpolation on curve pointers held by the caller. The ratio is the cost
// of the name lookup (lower-case check and map search) on top of the evaluation.
#include "framework/bezier_function.h"
#include "framework/bezier_function_set.h"
#include "framework/bezier_function_union.h"

#include "fs/xml.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kCurvesPlaybacks = 1000;
constexpr float kCurvesFrame = 1.0f / 60.0f;

// An effects file as the game has them: a few folders of curves over two seconds, with
// handles, among them the four curves one flying effect reads.
std::string CurvesBenchFile()
{
    const char* const folders[] = {"Fly", "Fall", "Pop", "Bonus", "Star", "Coin", "Heart", "Note"};
    const char* const curves[] = {"X", "Y", "Alpha", "Scale"};
    std::string xml = "<Curves folder_count=\"1\"><Folder1 name=\"Fx\" folder_count=\"8\">";
    int f = 0;
    for (const char* folder : folders) {
        ++f;
        xml += "<Folder" + std::to_string(f) + " name=\"" + folder + "\" count=\"4\">";
        int c = 0;
        for (const char* curve : curves) {
            ++c;
            xml += "<Curve" + std::to_string(c) + " name=\"" + curve + "\" point_count=\"3\">"
                   "<Point1 position=\"0 0\" right_anchor=\"0.3 0.4\"/>"
                   "<Point2 position=\"1 " + std::to_string(c * 10) + "\" left_anchor=\"-0.3 0\" right_anchor=\"0.3 0\"/>"
                   "<Point3 position=\"2 1\" left_anchor=\"-0.3 -0.4\"/></Curve" + std::to_string(c) + ">";
        }
        xml += "</Folder" + std::to_string(f) + ">";
    }
    return xml + "</Folder1></Curves>";
}

struct CurvesBenchData {
    CV50::TXmlDocument document;
    std::unique_ptr<TBezierFunctionSet> set;
    const std::array<CV50::str, 4> names{"fx.coin.x", "fx.coin.y", "fx.coin.alpha", "fx.coin.scale"};

    CurvesBenchData()
    {
        document.LoadText(CurvesBenchFile());
        set = std::make_unique<TBezierFunctionSet>("fx/effects.xml", document);
    }
    // Every curve a playback reads is in the set; else the run fails, as a lookup that finds
    // nothing would be timed.
    bool Complete(benchmark::State& state) const
    {
        for (const CV50::str& name : names)
            if (!set->getFunction(name)) {
                state.SkipWithError("a curve of the effects file is missing");
                return false;
            }
        return true;
    }
};

void CurvesPlaybackEngine(benchmark::State& state)
{
    CurvesBenchData data;
    if (!data.Complete(state))
        return;
    std::vector<TBezierFunctionUnion> playbacks(kCurvesPlaybacks, TBezierFunctionUnion(data.set.get()));
    for (size_t i = 0; i < playbacks.size(); ++i) {
        playbacks[i].Start(true);
        playbacks[i].Advance(0.002f * i);
    }
    for (auto _ : state) {
        float sum = 0;
        for (TBezierFunctionUnion& playback : playbacks) {
            playback.Advance(kCurvesFrame);
            for (const CV50::str& name : data.names)
                sum += playback.getValue(name, 0);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCurvesPlaybacks * 4);
}

void CurvesPlaybackBaseline(benchmark::State& state)
{
    CurvesBenchData data;
    if (!data.Complete(state))
        return;
    std::array<const TBezierFunction*, 4> curves{};
    for (size_t c = 0; c < curves.size(); ++c)
        curves[c] = data.set->getFunction(data.names[c]);
    const float minArg = data.set->GetMinArgument();
    const float maxArg = data.set->GetMaxArgument();
    std::vector<float> times(kCurvesPlaybacks);
    for (size_t i = 0; i < times.size(); ++i)
        times[i] = minArg + 0.002f * i;
    for (auto _ : state) {
        float sum = 0;
        for (float& time : times) {
            time += kCurvesFrame;
            if (time >= maxArg)
                time = time - maxArg + minArg;
            for (const TBezierFunction* curve : curves)
                sum += curve->getValue(time);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCurvesPlaybacks * 4);
}

BENCHMARK(CurvesPlaybackEngine)->Name("CurvesPlayback1000x4/engine");
BENCHMARK(CurvesPlaybackBaseline)->Name("CurvesPlayback1000x4/baseline");

} // namespace
