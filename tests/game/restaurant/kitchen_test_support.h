// What the kitchen objects' tests share: the headless level runner over a scratch resources
// folder (the small log-ride world of tests/fixtures/restaurant_level plus the files a test
// writes before the runner catalogues them), pictures, animation strips and curve sets made on
// the spot, and objects built from an XML text through the runner's factory, as the level
// builds them, or found in a running level. An offscreen window gives the asset loader its GL
// context, so the textures objects load at once are real (sizes and frames).
#pragma once
#include "platform/display.h"
#include "platform/platform_test_support.h"
#include "restaurant/day_clock.h"
#include "restaurant/level.h"
#include "restaurant/level_runner.h"
#include "restaurant/object.h"
#include "shell/level_data.h"
#include "support/golden_picture.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kitchentest {

// A click box 40 pixels square around an object's position.
constexpr const char* kBox = R"(<bbox x1="-20" y1="-20" x2="20" y2="-20" x3="20" y3="20" x4="-20" y4="20"/>)";

class KitchenTest : public platformtest::ScratchHomeTest {
protected:
    void SetUp() override
    {
        platformtest::ScratchHomeTest::SetUp();
        std::filesystem::copy(std::filesystem::path(FRYHAVEN_FIXTURES) / "restaurant_level", mRoot / "resources/assets",
                              std::filesystem::copy_options::recursive);
    }

    void TearDown() override
    {
        StopRunner();
        platformtest::ScratchHomeTest::TearDown();
    }

    // Files added after this are seen by the next runner.
    void StopRunner()
    {
        mRunner.reset();
        CV50::TDisplay::DestroyInstance();
    }

    // A w by h picture of one colour, as "assets/<name>.png".
    void AddPicture(const std::string& name, int w, int h)
    {
        testsupport::Picture picture{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4, 200)};
        const std::filesystem::path path = mRoot / "resources/assets" / (name + ".png");
        std::filesystem::create_directories(path.parent_path());
        testsupport::SavePng(picture, path);
    }

    // An animation of n 16-pixel frames side by side, with the given timelines of all frames.
    void AddAnimation(const std::string& name, int frames, const std::string& timelines = "")
    {
        AddPicture(name, 16 * frames, 16);
        const std::string base = name.substr(name.rfind('/') + 1);
        std::string xml = "<sequence name=\"" + base + "\"><img name=\"" + base + ".png\" w=\"" +
                          std::to_string(16 * frames) + "\" h=\"16\"/><framelist>";
        for (int i = 0; i < frames; ++i)
            xml += "<frame x=\"" + std::to_string(16 * i) + "\" y=\"0\" w=\"16\" h=\"16\" regx=\"8\" regy=\"8\"/>";
        AddFile(name + ".xml", xml + "</framelist>" + timelines + "</sequence>");
    }

    // "config/log_ride/<name>.xml" whose "level<n>" holds the attributes and children.
    void AddObjectFile(const std::string& name, const std::string& attributes, const std::string& children = "",
                       int level = 1)
    {
        const std::string element = "level" + std::to_string(level);
        AddFile("config/log_ride/" + name + ".xml",
                "<" + name + "><" + element + " " + attributes + ">" + children + "</" + element + "></" + name + ">");
    }

    // A curve set of constant curves (name, value) lasting the given seconds.
    void AddCurves(const std::string& file, float seconds, const std::vector<std::pair<std::string, float>>& curves)
    {
        std::string xml = "<Curves folder_count=\"0\" count=\"" + std::to_string(curves.size()) + "\">";
        int n = 0;
        for (const auto& [name, value] : curves) {
            const std::string tag = "Curve" + std::to_string(++n);
            xml += "<" + tag + " name=\"" + name + "\" point_count=\"2\"><Point1 position=\"0 " + std::to_string(value) +
                   "\"/><Point2 position=\"" + std::to_string(seconds) + " " + std::to_string(value) + "\"/></" + tag +
                   ">";
        }
        AddFile(file, xml + "</Curves>");
    }

    // Level 2 of the fixture's pack gets these attributes too (apprentice points ...).
    void AddLevelAttributes(const std::string& attributes)
    {
        const std::filesystem::path pack = mRoot / "resources/assets/config/levels/pack2.xml";
        std::ifstream in(pack);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string tag = "<level2 ";
        text.replace(text.find(tag), tag.size(), tag + attributes + " ");
        AddFile("config/levels/pack2.xml", text);
    }

    // The runner, once every file is written; level 1 of the log ride is running.
    TLRLevelRunner& Runner()
    {
        if (!mRunner) {
            EXPECT_TRUE(CV50::TDisplay::GetInstance()->OpenWindow());
            mRunner = std::make_unique<TLRLevelRunner>(mRoot.string(), 7);
            mRunner->StartLevel(11);
        }
        return *mRunner;
    }

    // Log-ride level 2 (60 s) with the record prepared, in place of the running level.
    TLRLevel& Start(const std::function<void(TLevelData&)>& prepare = {})
    {
        return Runner().StartLevel(12, 0, prepare);
    }

    // n frames of the whole level.
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Runner().Frame();
    }

    // The level's first object of the class, or null.
    template <class T>
    T* Find()
    {
        if (TLRLevel* level = Runner().GetLevel())
            for (TLRObject* object : level->GetObjects())
                if (T* found = dynamic_cast<T*>(object))
                    return found;
        return nullptr;
    }

    // An object of the class from "<root>...</root>" and its element "level1", built and placed
    // as the level builds its objects; the document stays with the test.
    template <class T>
    std::unique_ptr<T> Make(const char* className, const std::string& xml)
    {
        Runner();
        mDocuments.push_back(std::make_unique<TiXmlDocument>());
        mDocuments.back()->Parse(xml.c_str());
        const TiXmlElement* root = mDocuments.back()->RootElement();
        const TiXmlElement* level = root ? root->FirstChildElement("level1") : nullptr;
        if (!level)
            return nullptr;
        std::unique_ptr<TLRObject> object = mRunner->GetFactory().Make(CV50::str(className), *level, root);
        auto* typed = dynamic_cast<T*>(object.get());
        if (!typed)
            return nullptr;
        object.release();
        return std::unique_ptr<T>(typed);
    }

    // Holds the running level's day, or lets it run, for objects stepped alone (the level's own
    // frame decides it again).
    void HoldTheDay(bool held)
    {
        Runner();
        TDayClock::GetInstance()->Hold(held);
    }

    // Steps an object alone, n frames of 1/60 s.
    static void Step(TLRObject& object, int frames)
    {
        for (int i = 0; i < frames; ++i)
            object.Update(TLRLevelRunner::kFrameTime);
    }

    std::unique_ptr<TLRLevelRunner> mRunner;
    std::vector<std::unique_ptr<TiXmlDocument>> mDocuments;
};

} // namespace kitchentest
