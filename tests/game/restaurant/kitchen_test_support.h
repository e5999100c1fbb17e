// The fixture of the kitchen-object tests: the small log-ride world of the level tests
// (tests/fixtures/restaurant_level) in a scratch resources folder, to which a test adds its
// object files, animations, pictures and curve sets before the headless level runner starts
// over it (the resource manager catalogues the folder once). The runner's factory holds the
// real kitchen classes, so objects come out of a level, or out of the factory exactly as the
// level makes them. An offscreen window gives the asset loader its GL context, so the textures
// the objects load at once are real (sizes and frames).
#pragma once
#include "framework/storage.h"
#include "platform/display.h"
#include "platform/platform_test_support.h"
#include "restaurant/level.h"
#include "restaurant/level_runner.h"
#include "restaurant/object_factory.h"
#include "support/golden_picture.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace kitchentest {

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

    // "config/log_ride/<name>.xml" whose "level<n>" holds the attributes and children.
    void AddObjectFile(const std::string& name, const std::string& attributes, const std::string& children = "",
                       int level = 1)
    {
        const std::string element = "level" + std::to_string(level);
        AddFile("config/log_ride/" + name + ".xml",
                "<" + name + "><" + element + " " + attributes + ">" + children + "</" + element + "></" + name + ">");
    }

    // A picture of w by h pixels of one colour.
    void AddPicture(const std::string& name, int w, int h)
    {
        testsupport::Picture picture{w, h, std::vector<uint8_t>(size_t(w * h * 4), 200)};
        const std::filesystem::path path = mRoot / "resources/assets" / (name + ".png");
        std::filesystem::create_directories(path.parent_path());
        testsupport::SavePng(picture, path);
    }

    // An animation of n frames of 8 by 8 pixels with the timelines (XML text) given.
    void AddAnimation(const std::string& name, int frames, const std::string& timelines = "")
    {
        AddPicture(name, 8 * frames, 8);
        const std::string leaf = std::filesystem::path(name).filename().string();
        std::string xml = "<sequence name=\"" + leaf + "\"><img name=\"" + leaf + ".png\"/><framelist>";
        for (int i = 0; i < frames; ++i)
            xml += "<frame x=\"" + std::to_string(8 * i) + "\" y=\"0\" w=\"8\" h=\"8\"/>";
        AddFile(name + ".xml", xml + "</framelist>" + timelines + "</sequence>");
    }

    // A curve set of constant curves "name=value" lasting the given seconds.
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

    // The runner over the files added so far (made on first use).
    TLRLevelRunner& Runner()
    {
        if (!mRunner) {
            EXPECT_TRUE(CV50::TDisplay::GetInstance()->OpenWindow());
            mRunner = std::make_unique<TLRLevelRunner>(mRoot.string(), 7);
        }
        return *mRunner;
    }

    // Log-ride level 2 (60 s, world 2) with the record prepared.
    TLRLevel& Start(const std::function<void(TLevelData&)>& prepare = {})
    {
        return Runner().StartLevel(12, 0, prepare);
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Runner().Frame();
    }

    // The level's first object of the class, or null.
    template <class T>
    T* Find()
    {
        TLRLevel* level = Runner().GetLevel();
        if (level)
            for (TLRObject* object : level->GetObjects())
                if (T* found = dynamic_cast<T*>(object))
                    return found;
        return nullptr;
    }

    // An object of the class from the level element's text, made by the factory as the level
    // makes it (a level must be running for the world's names).
    template <class T>
    std::unique_ptr<T> Make(const char* className, const std::string& element)
    {
        TiXmlDocument document;
        document.Parse(("<root>" + element + "</root>").c_str());
        const TiXmlElement* root = document.RootElement();
        std::unique_ptr<TLRObject> made =
            Runner().GetFactory().Make(CV50::str(className), *root->FirstChildElement(), root);
        T* typed = dynamic_cast<T*>(made.get());
        if (!typed)
            return nullptr;
        made.release();
        return std::unique_ptr<T>(typed);
    }

    std::unique_ptr<TLRLevelRunner> mRunner;
};

} // namespace kitchentest
