// The XML fuzz targets' mutation: what it makes of the built configuration files must still be
// documents the engine reads (else the inputs stop in the parser, not in the readers), the file a
// first byte picks must stay picked, and input it cannot read goes to the byte mutation whole.
#include "../../fuzz/fuzz_xml_input.h"
#include "../../fuzz/fuzz_xml_mutator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct sMutated {
    std::string text;
    bool fellBack = false;
};

sMutated MutateOnce(const std::string& input, unsigned seed, unsigned pick)
{
    std::vector<uint8_t> data(input.begin(), input.end());
    data.resize(input.size() * 2 + 4096);
    sMutated result;
    const size_t size = fuzzxml::Mutate(data.data(), input.size(), data.size(), seed, pick,
                                        [&result](uint8_t*, size_t size, size_t) {
                                            result.fellBack = true;
                                            return size;
                                        });
    EXPECT_LE(size, data.size());
    result.text.assign(data.begin(), data.begin() + std::min(size, data.size()));
    return result;
}

bool Loads(const std::string& text)
{
    CV50::TXmlDocument document;
    return LoadFuzzXml("fuzz/mutated.xml", reinterpret_cast<const uint8_t*>(text.data()), text.size(), document);
}

TEST(FuzzXmlMutatorTest, ShippedDocumentsStayReadableAndPickedFilesStay)
{
    const std::filesystem::path config = std::filesystem::path(FRYHAVEN_RESOURCES) / "assets/config";
    int documents = 0, mutations = 0, changed = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(config)) {
        if (entry.path().extension() != ".xml")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!Loads(text))
            continue;
        ++documents;
        for (unsigned seed = 1; seed <= 12; ++seed) {
            // Every other run as a target whose first byte (here 200: file 2 of 18) picks the file.
            const unsigned pick = seed % 2 ? 0 : 18;
            const std::string input = pick ? char(200) + text : text;
            const sMutated mutated = MutateOnce(input, seed * 7919, pick);
            if (mutated.fellBack)
                continue;
            ++mutations;
            changed += mutated.text != input;
            const std::string body = mutated.text.substr(pick ? 1 : 0);
            EXPECT_TRUE(Loads(body)) << entry.path() << " seed " << seed << ":\n" << body;
            if (pick) {
                EXPECT_EQ(uint8_t(mutated.text[0]) % pick, 200u % pick) << entry.path();
            }
        }
    }
    EXPECT_GT(documents, 100);
    // Some steps draw nothing the document has (no number, one element); most change it.
    EXPECT_GT(changed, mutations * 3 / 4);
}

TEST(FuzzXmlMutatorTest, UnreadableInputGoesToTheByteMutation)
{
    const std::string cases[] = {
        "",
        "\x89PNG\r\n\x1a\n\0\0\0\rIHDR",
        "no markup at all 12 34",
        "<a b=\"1",
        "</a>",
    };
    for (const std::string& input : cases)
        for (unsigned seed = 1; seed <= 20; ++seed) {
            const sMutated mutated = MutateOnce(input, seed, 0);
            EXPECT_TRUE(mutated.fellBack || mutated.text != input) << "input: " << input;
        }
}

} // namespace
