// TLRObjectFactory: makes the level's kitchen objects by class name ("TLRSource",
// "TLRStation", "TLRStove" ...). The kitchen registers how to make each of its classes; the level
// asks for an object of a class with the level element and root of the object's file. A class
// nobody registered builds nothing, and is named in one "ERROR: " line per factory. The program
// and the headless runner each own one while levels run; main thread only.
#pragma once
#include "core/str.h"
#include "framework/singleton.h"
#include "restaurant/object.h"

#include <functional>
#include <map>
#include <memory>
#include <set>

class TLRObjectFactory : public Singleton<TLRObjectFactory> {
public:
    // The number is the one a cook is constructed with (its burners' level); 0 for the others.
    using TMake = std::function<std::unique_ptr<TLRObject>(int number)>;

    TLRObjectFactory() = default;
    ~TLRObjectFactory() override = default;

    // A later registration of the same name replaces the earlier one.
    void Register(const CV50::str& className, TMake make);
    // True when the class can be made; otherwise false, with an "ERROR: " line the first time
    // the name is asked for.
    bool Knows(const CV50::str& className);
    // A new object of the class, initialised from the level element and the root and placed
    // from the level element; null when the class is not known (reported as Knows does).
    std::unique_ptr<TLRObject> Make(const CV50::str& className, const TiXmlElement& level, const TiXmlElement* root,
                                    int number = 0);

private:
    std::map<CV50::str, TMake> mMakers;
    std::set<CV50::str> mReported;
};
