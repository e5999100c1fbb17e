// The machine's 64-bit hardware fingerprint: the MAC address of the default-route interface.
#pragma once

namespace CV50 {

// The six address bytes in their usual order from the lowest byte up, the top two bytes zero.
// When no interface or address can be found both 32-bit halves are 0xDEADBEEF, so every such
// machine shares one identity. Always true. root prefixes "/proc" and "/sys" (tests use a
// fake tree); empty for the real system.
bool GetHardwareFingerprint(long long& id, const char* root = "");

} // namespace CV50
