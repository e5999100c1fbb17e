// Fuzz target: a string file (plain or "ZXML") merged into a table, then looked up: the
// labels of the seeds with arguments that are plain, "%%" and label references.
#include "fs/file.h"
#include "fs/string_table.h"
#include "fuzz_xml_mutator.h"

#include <cstdint>
#include <vector>

FRYHAVEN_XML_MUTATOR(0)

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    using namespace CV50;
    const str name("fuzz_strings.xml");
    TFile::AddMemoryFile(name, size ? static_cast<void const*>(data) : "", uint32_t(size));
    TStringTable table;
    table.LoadStringTable(name);
    TFile::AddMemoryFile(name, nullptr, 0);

    std::vector<str> labels = {str("greeting"), str("a"), str("b"), str("c"), str("")};
    table.GetFlashStrings(labels);
    const str arguments[3] = {str("Ann"), str("%%"), str("%greeting%")};
    for (const str& label : labels) {
        table.GetString(label, 3, arguments);
        table.GetString(label);
    }
    return 0;
}
