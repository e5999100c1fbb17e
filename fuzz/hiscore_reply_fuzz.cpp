// Fuzz target: a hiscore server's reply read as the table list, the scores and a submission's
// errors, as the service does with whatever the server sends.
#include "fs/xml.h"
#include "online/qn_hiscores_data.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    using namespace CV50;
    TXmlDocument reply;
    reply.LoadText(std::string_view(reinterpret_cast<char const*>(data), size));
    TQnHiscoresData hiscores(str("fuzzKeyAbcde"), false);
    hiscores.ParseReturnForErrors(reply);
    hiscores.ParseCategoryData(reply);
    hiscores.ParseScoreData(reply);
    return 0;
}
