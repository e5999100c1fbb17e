// TTutorial: the frames of a tutorial element. A frame element the count promises but the file
// lacks is reported once for each reading of the file with an "ERROR: " line and reads as empty.
#include "framework/tutorial_frames.h"

#include "core/debug.h"
#include "core/platform.h"
#include "framework/content_number.h"
#include "framework/resource_manager.h"
#include "fs/string_table.h"
#include "fs/xml.h"

#include <tinyxml.h>

#include <set>
#include <string>
#include <string_view>

using CV50::str;

namespace {

const char* FrameAttribute(const TiXmlElement* element, const char* name)
{
    return element ? element->Attribute(name) : nullptr;
}

// Positions, flags and the frame count: beyond the content's amounts an "ERROR: " line and the
// nearer end.
int FrameInt(const TiXmlElement* element, const char* name)
{
    return contentNumber::Int(element, name, contentNumber::kAmount, 0, contentNumber::eOutOfRange::kClamp);
}

float FrameFloat(const TiXmlElement* element, const char* name)
{
    return contentNumber::Float(element, name, contentNumber::kAmount, 0.0f, contentNumber::eOutOfRange::kClamp);
}

// Named once for each reading of the file: a frame is looked up at every draw, while a file read
// anew (the next level, a modder's edit) is named again. The document of the names reported last
// carries a mark in its user data, which a fresh document lacks.
void ReportMissingFrame(const TiXmlDocument* document, const std::string& element)
{
    static const char kReported = 0;
    static std::set<std::string> reported;
    if (document && document->GetUserData() != &kReported) {
        reported.clear();
        // The document is the resources' own, read through a const view: the mark changes nothing.
        const_cast<TiXmlDocument*>(document)->SetUserData(const_cast<char*>(&kReported));
    }
    if (reported.insert(element).second)
        CV50::qnWriteDbg(str::getFormatted("ERROR: %s has no element \"%s\".", str(TTutorial::kFile), str(element.c_str())));
}

// What an arrow of a frame lacks to point at something ("no end_y", a direction no arrow has), or
// an empty text.
str ArrowFault(const TiXmlElement& arrow)
{
    for (const char* end : {"end_x", "end_y"}) {
        const char* written = FrameAttribute(&arrow, end);
        if (!written || !*written)
            return str::getFormatted("no %s", str(end));
    }
    const char* direction = FrameAttribute(&arrow, "direction");
    for (const char* known : {"LEFT", "RIGHT", "UP", "DOWN"})
        if (direction && std::string_view(direction) == known)
            return str();
    return str::getFormatted("direction \"%s\" is not LEFT, RIGHT, UP or DOWN", str(direction ? direction : ""));
}

} // namespace

const TiXmlElement* TTutorial::Element(str const& name)
{
    TResourceManager* resources = TResourceManager::GetInstance();
    CV50::TXmlDocument* document = resources ? resources->GetXml(str(kFile)) : nullptr;
    const TiXmlElement* root = document ? document->FirstChildElement("tutorials") : nullptr;
    const TiXmlElement* element = root ? root->FirstChildElement(name.get_utf8()) : nullptr;
    if (!element) {
        ReportMissingFrame(document, "tutorials/" + std::string(name.view()));
        return nullptr;
    }
    // A lesson that would step to a frame it does not have could only wait: it is not given.
    const int count = FrameInt(element, "framescount");
    // So would one whose arrow points at nothing the player could find.
    for (int frame = 1; frame <= count; ++frame) {
        const TiXmlElement* shown = element->FirstChildElement(("frame" + std::to_string(frame)).c_str());
        if (!shown) {
            CV50::qnWriteDbg(str::getFormatted("ERROR: %s: tutorials/%s/frame%d: missing, though framescount is %d; "
                                               "the lesson is not given",
                                               str(kFile), name, frame, count));
            return nullptr;
        }
        for (const char* arrowName : {"arrow1", "arrow2"})
            if (const TiXmlElement* arrow = shown->FirstChildElement(arrowName))
                if (const str fault = ArrowFault(*arrow); fault.bytes()) {
                    CV50::qnWriteDbg(str::getFormatted("ERROR: %s: tutorials/%s/frame%d/%s: %s; the lesson is not given",
                                                       str(kFile), name, frame, str(arrowName), fault));
                    return nullptr;
                }
    }
    return element;
}

const TiXmlElement* TTutorial::Lessons(str const& without)
{
    TResourceManager* resources = TResourceManager::GetInstance();
    if (!resources)
        return nullptr;
    str fault;
    const TiXmlElement* root = resources->XmlRoot(str(kFile), fault);
    const TiXmlElement* lessons =
        root && std::string_view(root->Value()) == "tutorials" ? root->FirstChildElement("levels") : nullptr;
    if (root && !lessons)
        fault = str("has no tutorials/levels");
    if (!lessons)
        CV50::qnWriteDbg(str::getFormatted("ERROR: %s: %s; %s", str(kFile), fault, without));
    return lessons;
}

void TTutorial::Init(const TiXmlElement* element)
{
    mElement = element;
    mFrameCount = FrameInt(element, "framescount");
    mCurrentFrame = 0;
    mShownFrame = 0;
}

void TTutorial::SkipFrame()
{
    mStepTimer = -1.0f;
    Process();
}

bool TTutorial::FrameChanged()
{
    Process();
    return mCurrentFrame != mShownFrame;
}

const TiXmlElement* TTutorial::Frame() const
{
    if (!mElement)
        return nullptr;
    const std::string name = "frame" + std::to_string(mCurrentFrame);
    const TiXmlElement* frame = mElement->FirstChildElement(name.c_str());
    if (!frame && mCurrentFrame >= 1 && mCurrentFrame <= mFrameCount)
        ReportMissingFrame(mElement->GetDocument(), std::string(mElement->Value()) + "/" + name);
    return frame;
}

bool TTutorial::AllowSkipFrame() const
{
    return FrameInt(Frame(), "skip") == 1;
}

int TTutorial::GetX() const
{
    return FrameInt(Frame(), "panel_x");
}

int TTutorial::GetY() const
{
    return FrameInt(Frame(), "panel_y");
}

str TTutorial::GetFrameText() const
{
    const char* label = FrameAttribute(Frame(), "text");
    if (!label || !*label)
        return str();
    CV50::TPlatform* platform = CV50::TPlatform::GetInstance();
    return platform && platform->IsStringTableLoaded() ? platform->GetStringTable()->GetString(str(label)) : str(label);
}

TTutorial::sArrows TTutorial::GetArrows() const
{
    sArrows arrows;
    const TiXmlElement* frame = Frame();
    if (!frame)
        return arrows;
    if (const TiXmlElement* arrow = frame->FirstChildElement("arrow1")) {
        arrows.mFirst = true;
        arrows.mFirstEnd = CV50::TVec2(FrameFloat(arrow, "end_x"), FrameFloat(arrow, "end_y"));
        arrows.mFirstDirection = Direction(str(FrameAttribute(arrow, "direction") ? FrameAttribute(arrow, "direction") : ""));
    }
    if (const TiXmlElement* arrow = frame->FirstChildElement("arrow2")) {
        arrows.mSecond = true;
        arrows.mSecondEnd = CV50::TVec2(FrameFloat(arrow, "end_x"), FrameFloat(arrow, "end_y"));
        arrows.mSecondDirection = Direction(str(FrameAttribute(arrow, "direction") ? FrameAttribute(arrow, "direction") : ""));
    }
    return arrows;
}

int TTutorial::Direction(str const& word)
{
    const std::string_view text = word.view();
    if (text == "LEFT")
        return kLeft;
    if (text == "RIGHT")
        return kRight;
    if (text == "UP")
        return kUp;
    if (text == "DOWN")
        return kDown;
    CV50::qnWriteDbg(str::getFormatted("ERROR: The tutorial arrow direction \"%s\" is unknown; it points left.", word));
    return kLeft;
}
