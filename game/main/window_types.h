// The window types the game's screen scripts create by name, registered with the window
// manager at start-up in one table.
#pragma once

namespace CV50 {
class TWindowManager;
}

// Registers every game window type name with its class, in the table's order.
void RegisterWindowTypes(CV50::TWindowManager& windows);
