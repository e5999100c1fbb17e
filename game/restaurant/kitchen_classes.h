// RegisterKitchenClasses: tells an object factory how to make every kitchen class of worlds 2
// to 6 ("TLRSource", "TLRStation", "TLRStove" ...). The game-loop window and the headless level
// runner call it on the factory they own, so a level builds the same kitchen in both.
#pragma once

class TLRObjectFactory;

void RegisterKitchenClasses(TLRObjectFactory& factory);
