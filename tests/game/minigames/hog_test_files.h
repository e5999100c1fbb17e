// Files the hidden objects' tests write: curve sets that run linearly, and the curves the
// game's effects read.
#pragma once
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>

namespace hogtest {

// A curve set whose named curves run linearly from their start to their end value over the
// seconds.
inline std::string LinearCurves(std::initializer_list<std::pair<const char*, std::pair<float, float>>> curves,
                                float seconds = 0.5f)
{
    std::string text = "<Curves folder_count=\"0\" count=\"" + std::to_string(curves.size()) + "\">";
    int index = 1;
    for (const auto& [name, values] : curves) {
        const std::string tag = "Curve" + std::to_string(index++);
        text += "<" + tag + " name=\"" + name + "\" point_count=\"2\"><Point1 position=\"0 " +
                std::to_string(values.first) + "\"/><Point2 position=\"" + std::to_string(seconds) + " " +
                std::to_string(values.second) + "\"/></" + tag + ">";
    }
    return text + "</Curves>";
}

// The collect flight's two legs (0.5 s each) and the bonus dish's flash, under the root's
// "resources/assets/config/curves".
inline void WriteEffectCurves(const std::filesystem::path& root)
{
    const std::filesystem::path curves = root / "resources/assets/config/curves";
    std::filesystem::create_directories(curves);
    std::ofstream(curves / "fx_mg_hog_collect_start.xml")
        << LinearCurves({{"pos_x", {0, 100}}, {"pos_y", {0, 100}}, {"scale", {100, 200}}});
    std::ofstream(curves / "fx_mg_hog_collect_finish.xml")
        << LinearCurves({{"pos_x", {0, 100}}, {"pos_y", {0, 100}}, {"scale", {200, 50}}});
    std::ofstream(curves / "fx_mg_hog_bonus_dish.xml") << LinearCurves({{"dish_alpha", {0, 1}}, {"flash_alpha", {1, 0}}});
}

} // namespace hogtest
