// Fuzz target: the level files every level start checks before the level is played. The input
// is a level pack, a walk grid and a kitchen object file ("config/log_ride/o_fuzz.xml", whose
// control points the heroine must reach) split at NUL bytes (a part missing: no such file). Every
// level of the pack has its order codes checked as the schedule readers check them, one level
// (picked by the input's size) is checked as a level start checks it, and the grid is loaded as the
// walkers load it and searched from its first cell to its last: no crash, no hang.
#include "fs/file.h"
#include "fs/xml.h"
#include "framework/level_files.h"
#include "framework/walk_grid.h"
#include "fuzz_xml_mutator.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <list>

namespace {

constexpr int kWorld = 2;

void StandAs(const CV50::str& name, uint8_t const* data, size_t size)
{
    CV50::TFile::AddMemoryFile(name, size ? data : reinterpret_cast<uint8_t const*>(""), uint32_t(size));
}

void SearchGrid(const CV50::str& pathFile)
{
    CV50::TXmlDocument document;
    const TiXmlElement* path = document.LoadFile(pathFile) ? document.RootElement() : nullptr;
    TWalkGrid grid;
    grid.Load(path);
    const TiXmlElement* first = path ? path->FirstChildElement() : nullptr;
    const TiXmlElement* last = first;
    for (const TiXmlElement* cell = first; cell; cell = cell->NextSiblingElement())
        last = cell;
    if (!first)
        return;
    const auto cellOf = [](const TiXmlElement* element) {
        int x = 0, y = 0;
        element->QueryIntAttribute("x", &x);
        element->QueryIntAttribute("y", &y);
        return CV50::TPoint(x, y);
    };
    std::list<CV50::TVec2> route;
    grid.CalcPath(cellOf(first), cellOf(last), route);
}

} // namespace

FRYHAVEN_XML_MUTATOR(0)

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size > UINT32_MAX)
        return 0;
    const CV50::str files[] = {levelFiles::PackFile(kWorld, 0), CV50::str::getFormatted("config/levels/path%d.xml", kWorld),
                               CV50::str("config/log_ride/o_fuzz.xml")};
    const uint8_t* part = data;
    const uint8_t* const end = data + size;
    for (const CV50::str& file : files) {
        const uint8_t* split = static_cast<const uint8_t*>(std::memchr(part, 0, size_t(end - part)));
        StandAs(file, part, size_t((split ? split : end) - part));
        if (!split)
            break;
        part = split + 1;
    }
    const CV50::str& pack = files[0];
    const CV50::str& path = files[1];
    const levelFiles::TOrderKnown known = [](int, int code) { return code >= 1 && code <= 25; };
    // A level start checks the one level it plays; each check reads the pack, the grid and the
    // world's object files anew, so one level per input, picked by its size, keeps the target fast.
    levelFiles::Problem(kWorld, 0, 1 + int(size % 10), known);
    CV50::TXmlDocument document;
    if (document.LoadFile(pack) && document.RootElement())
        for (const TiXmlElement* level = document.RootElement()->FirstChildElement(); level;
             level = level->NextSiblingElement())
            levelFiles::ReportUnknownOrders(level, kWorld, 0, 1, known);
    SearchGrid(path);
    for (const CV50::str& file : files)
        CV50::TFile::AddMemoryFile(file, nullptr, 0);
    return 0;
}
