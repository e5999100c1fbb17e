// TScriptCode: the compiled (and stripped) bytecode of one script file, shared as an asset so
// that a script is parsed once while some holder keeps the asset alive.
#pragma once
#include "assets/asset.h"
#include "core/str.h"

#include <memory>

namespace CV50 {

class TAssetManager;

class TScriptCode : public TAsset {
public:
    // Copies the bytes; the code is loaded from the start.
    TScriptCode(const char* bytes, int32_t length);

    static TClassId ClassId();
    const char* GetTypeName() const override { return "TScriptCode"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TAsset::IsKindOf(id); }

    // The registered code of the script, or the script compiled now (and registered). The name
    // is cut at its first "?"; an empty path means the default package path. Empty on failure,
    // with Lua's message in errorOut when given.
    static std::shared_ptr<TScriptCode> Get(str const& name, str const& path, str* errorOut);
    // Makes the manager create ".lua" assets through Get (with the default path).
    static void InstallFactory(TAssetManager& manager);

    const char* GetCode() const { return mCode.get_utf8(); }
    int32_t GetCodeLength() const { return mCodeLength; }

private:
    str mCode;
    int32_t mCodeLength;
};

} // namespace CV50
