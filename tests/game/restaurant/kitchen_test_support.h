// What the kitchen objects' tests share: the headless level runner over a scratch resources
// folder (the small log-ride world of tests/fixtures/restaurant_level plus the files a test
// writes before the runner catalogues them), pictures and animation strips made on the spot,
// and objects built from an XML text through the runner's factory, as the level builds them.
#pragma once
#include "platform/platform_test_support.h"
#include "restaurant/level_runner.h"
#include "restaurant/object.h"
#include "support/golden_picture.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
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
        mRunner.reset();
        platformtest::ScratchHomeTest::TearDown();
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

    // The runner, once every file is written; level 1 of the log ride is running.
    TLRLevelRunner& Runner()
    {
        if (!mRunner) {
            mRunner = std::make_unique<TLRLevelRunner>(mRoot.string(), 7);
            mRunner->StartLevel(11);
        }
        return *mRunner;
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
