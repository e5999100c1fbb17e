// Class identity of classes that are created by type name or asked for their kind (windows,
// messages, assets, particle functions, render effects): each such class has a static ClassId()
// whose value is the address of its create function (or of ClassId itself when it cannot be
// created by name), so ids are unique without a registry.
#pragma once
#include <cstdint>

namespace CV50 {

// Wide enough to hold a function's address on a 64-bit system.
using TClassId = std::intptr_t;

} // namespace CV50
