// Fuzz target: a curve file loaded into a curve set, reloaded, played back, and every curve
// element evaluated on its own far outside and inside its range.
#include "framework/bezier_function.h"
#include "framework/bezier_function_set.h"
#include "framework/bezier_function_union.h"

#include "fs/xml.h"
#include "fuzz_xml_input.h"
#include "fuzz_xml_mutator.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Walks the tree depth first, going below curve elements too. The caller passes the document
// itself, so the root element is tested as a child like the others.
void EvaluateCurveElements(const TiXmlNode* node)
{
    // NaN compares false with every bound, and 1e30 is too large to convert to an int.
    static const float xs[] = {-1e30f, -3.5f, 0.0f, 0.5f, 1.0f, 7.25f, 1e30f, NAN};
    for (const TiXmlElement* child = node->FirstChildElement(); child; child = child->NextSiblingElement()) {
        // Matches by prefix, so a longer name such as "Curves" is also built as a curve.
        if (std::strncmp(child->Value(), "Curve", 5) == 0) {
            const TBezierFunction curve(child);
            for (float x : xs) {
                curve.getValue(x);
                curve.getAdjustedValue(x);
            }
        }
        EvaluateCurveElements(child);
    }
}

} // namespace

// Zero because no leading byte picks a file here: the whole input is the XML.
FRYHAVEN_XML_MUTATOR(0)

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    CV50::TXmlDocument document;
    const bool loaded = LoadFuzzXml("fuzz/curves.xml", data, size, document);
    if (!loaded)
        return 0;

    EvaluateCurveElements(&document);
    TBezierFunctionSet set("fuzz/curves.xml", document);
    set.Reload(document);
    // Holds the set's address, so the set is declared first and destroyed last.
    TBezierFunctionUnion playback(&set);
    playback.Start(true);
    for (int frame = 0; frame < 8; ++frame) {
        playback.Advance(0.4f);
        // The names are fixed, so an input lacking them exercises the lookup of an absent curve.
        for (const char* name : {"x", "y", "fx.fly.x", "alpha"})
            playback.getValue(name, 0);
        set.getMaxArgDefined("x");
    }
    return 0;
}
