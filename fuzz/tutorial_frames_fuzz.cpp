// Fuzz target: the tutorial file ("config/levels/tutorial.xml") as the pirate ship's and the
// shop's tutorials read it. Every element under "tutorials" is looked up by its name, as the
// tutorials look up theirs, and walked frame by frame (at most 200 steps, then one skip), every
// reading of each frame taken as the tutorial panel takes them: no crash, no hang.
#include "fs/xml.h"
#include "framework/resource_manager.h"
#include "framework/tutorial_frames.h"
#include "fuzz_resource_input.h"
#include "fuzz_xml_mutator.h"

#include <cstdint>

namespace {

// A tutorial whose machine moves one frame a step.
class TStepping : public TTutorial {
public:
    void Process() override { ++mCurrentFrame; }
};

void Walk(const TiXmlElement* element)
{
    TStepping tutorial;
    tutorial.Init(element);
    for (int step = 0; step < 200 && !tutorial.IsOver(); ++step) {
        if (tutorial.FrameChanged())
            tutorial.DataRetrieved();
        tutorial.AllowSkipFrame();
        tutorial.GetX();
        tutorial.GetY();
        tutorial.GetFrameText();
        tutorial.GetArrows();
    }
    tutorial.SkipFrame();
}

} // namespace

FRYHAVEN_XML_MUTATOR(0)

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    WithFuzzResource(TTutorial::kFile, data, size, [] {
        CV50::TXmlDocument* document = TResourceManager::GetInstance()->GetXml(CV50::str(TTutorial::kFile));
        const TiXmlElement* root = document ? document->FirstChildElement("tutorials") : nullptr;
        for (const TiXmlElement* child = root ? root->FirstChildElement() : nullptr; child;
             child = child->NextSiblingElement())
            Walk(TTutorial::Element(CV50::str(child->Value())));
        Walk(TTutorial::Element(CV50::str("no_such_tutorial")));
    });
    return 0;
}
