// TWindowRegistry: one table from class id to create function, seeded with the built-in types.
#include "ui/window_registry.h"

#include "core/debug.h"

#include <map>

namespace CV50 {

namespace {

// The first call from any method builds the table, so the built-in types are in it before Register
// can replace one.
std::map<TClassId, TWindowCreateFn>& RegistryTable()
{
    static std::map<TClassId, TWindowCreateFn> table = [] {
        std::map<TClassId, TWindowCreateFn> seeded;
        for (TWindowType const& type : qnBuiltInWindowTypes())
            seeded[type.mId] = type.mCreate;
        return seeded;
    }();
    return table;
}

} // namespace

bool TWindowRegistry::Register(TClassId id, TWindowCreateFn create)
{
    // Id 0 must stay free: TWindowScript::GetWindowType returns it for an unknown name.
    if (!id || !create) {
        qnWriteDbg("ERROR: a window class needs an id and a create function to be registered");
        return false;
    }
    // The last registration wins, so constructing a TWindowScript puts the built-in create
    // functions back over earlier replacements.
    RegistryTable()[id] = create;
    return true;
}

TWindow* TWindowRegistry::Create(TClassId id)
{
    auto const& table = RegistryTable();
    // A lookup adds no entry, so a failed Create leaves IsRegistered false.
    auto found = table.find(id);
    if (found == table.end()) {
        qnWriteDbg("ERROR: no create function is registered for that window class");
        return nullptr;
    }
    return found->second();
}

bool TWindowRegistry::IsRegistered(TClassId id)
{
    return RegistryTable().contains(id);
}

} // namespace CV50
