// Fuzz target: a hiscore server's reply read as the table list, the scores and a submission's
// errors, as the service does with whatever the server sends.
#include "online/qn_hiscores_data.h"

#include <tinyxml.h>

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    using namespace CV50;
    const std::string text(reinterpret_cast<char const*>(data), size);
    TiXmlDocument reply;
    reply.Parse(text.c_str());
    TQnHiscoresData hiscores(str("fuzzKeyAbcde"), false);
    hiscores.ParseReturnForErrors(reply);
    hiscores.ParseCategoryData(reply);
    hiscores.ParseScoreData(reply);
    return 0;
}
