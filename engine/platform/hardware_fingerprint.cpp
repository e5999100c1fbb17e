// Hardware fingerprint from /proc/net/route and /sys/class/net/<interface>/address.
#include "core/hardware_fingerprint.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace CV50 {

namespace {

// Stands in for the address when no default route or no readable address is found. It uses all 64
// bits while a real address fills only the low 48, so the two can't be equal.
constexpr uint64_t kFingerprintFallback = 0xDEADBEEFDEADBEEFull;

// The interface of the default route with the lowest metric; empty when there is none.
std::string FingerprintDefaultInterface(const std::string& root)
{
    std::ifstream routes(root + "/proc/net/route");
    std::string line;
    std::getline(routes, line); // column titles
    std::string best;
    unsigned long bestMetric = 0;
    while (std::getline(routes, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, mask;
        unsigned long flags = 0, refCount = 0, use = 0, metric = 0;
        // Only the flags column is read as hexadecimal, so the stream must return to decimal
        // before the counters and the metric.
        fields >> iface >> destination >> gateway >> std::hex >> flags >> std::dec >> refCount >> use >> metric >> mask;
        if (!fields)
            continue;
        const bool up = flags & 0x1;
        if (!up || destination != "00000000" || mask != "00000000")
            continue;
        // The strict comparison keeps the first route listed when metrics tie.
        if (best.empty() || metric < bestMetric) {
            best = iface;
            bestMetric = metric;
        }
    }
    return best;
}

bool FingerprintReadAddress(const std::string& path, uint64_t& value)
{
    std::ifstream file(path);
    std::string text;
    if (!std::getline(file, text))
        return false;
    unsigned b[6];
    char tail;
    // Exactly six conversions are accepted: the extra character catches trailing text, which would
    // make the count seven.
    if (std::sscanf(text.c_str(), "%2x:%2x:%2x:%2x:%2x:%2x%c", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], &tail) != 6)
        return false;
    // The first octet lands in the lowest byte, so 01:02:03:04:05:06 gives 0x060504030201.
    value = 0;
    for (int i = 0; i < 6; ++i)
        value |= static_cast<uint64_t>(b[i]) << (8 * i);
    return true;
}

} // namespace

bool GetHardwareFingerprint(long long& id, const char* root)
{
    const std::string base = root ? root : "";
    uint64_t value = kFingerprintFallback;
    const std::string iface = FingerprintDefaultInterface(base);
    if (!iface.empty()) {
        uint64_t address = 0;
        if (FingerprintReadAddress(base + "/sys/class/net/" + iface + "/address", address))
            value = address;
    }
    id = static_cast<long long>(value);
    // The answer is true even when the fallback was used, so the result doesn't tell the caller
    // which one it got.
    return true;
}

} // namespace CV50
