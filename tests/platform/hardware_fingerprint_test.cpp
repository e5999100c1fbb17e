// The hardware fingerprint read from a fake /proc and /sys tree.
#include "core/hardware_fingerprint.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

// Each case describes a small fake system tree: a route table and the address files of two
// interfaces. The test writes it under a fresh temporary root, has the fingerprint read from
// there, and compares the result with the expected value. A null text leaves that file out, which
// is how the missing-file cases arise.
struct FingerprintCase {
    const char* name;
    const char* routes; // null: no route table
    const char* ethAddress; // null: no address file for eth0
    const char* wlanAddress;
    uint64_t expected;
};

namespace {

constexpr const char* kRouteTitles =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
// Its top 16 bits are set, so no six-byte address, which fills only the low 48 bits, can equal it.
constexpr uint64_t kFingerprintFallbackValue = 0xDEADBEEFDEADBEEFull;


// The first address byte lands in the lowest byte: 00:11:22:33:44:55 gives 0x0000554433221100. A
// default route has destination 00000000 and the up bit (1) in its flags, so flags 0002 do not
// count.
const FingerprintCase kFingerprintCases[] = {
    {"DefaultRoute", "eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n", "00:11:22:33:44:55\n",
     nullptr, 0x0000554433221100ull},
    {"LowestMetricWins",
     "eth0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n"
     "wlan0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n",
     "00:11:22:33:44:55\n", "aa:bb:cc:dd:ee:ff\n", 0x0000ffeeddccbbaaull},
    {"NoRouteTable", nullptr, "00:11:22:33:44:55\n", nullptr, kFingerprintFallbackValue},
    {"NoDefaultRoute", "eth0\t0001A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n", "00:11:22:33:44:55\n",
     nullptr, kFingerprintFallbackValue},
    {"DefaultRouteDown", "eth0\t00000000\t0101A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n", "00:11:22:33:44:55\n",
     nullptr, kFingerprintFallbackValue},
    {"NoAddressFile", "eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n", nullptr, nullptr, kFingerprintFallbackValue},
    {"MalformedAddress", "eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n", "00:11:22\n", nullptr,
     kFingerprintFallbackValue},
};

void WriteFingerprintFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

} // namespace

class HardwareFingerprintTest : public ::testing::TestWithParam<FingerprintCase> {};

TEST_P(HardwareFingerprintTest, ReadsTheDefaultRouteInterfaceAddress)
{
    const FingerprintCase& c = GetParam();
    // A writable array, because mkdtemp replaces the X's in place.
    char pattern[] = "/tmp/fryhaven_fingerprint_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path root = pattern;
    if (c.routes)
        WriteFingerprintFile(root / "proc/net/route", std::string(kRouteTitles) + c.routes);
    if (c.ethAddress)
        WriteFingerprintFile(root / "sys/class/net/eth0/address", c.ethAddress);
    if (c.wlanAddress)
        WriteFingerprintFile(root / "sys/class/net/wlan0/address", c.wlanAddress);

    long long id = 1;
    // The call reports success in the fallback cases too; only the value tells them apart.
    EXPECT_TRUE(CV50::GetHardwareFingerprint(id, root.c_str()));
    // Compared unsigned, since the fallback has the top bit set and is negative as a long long.
    EXPECT_EQ(static_cast<uint64_t>(id), c.expected);
    fs::remove_all(root);
}

// The case names become test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, HardwareFingerprintTest, ::testing::ValuesIn(kFingerprintCases),
                         [](const auto& info) { return std::string(info.param.name); });
