// TFontData: the font table. Loads each ".mvec" font once by resource name and keeps it until
// the table goes (the platform data owns the one table for the engine's life). A name that
// cannot be opened, or names a damaged file, falls back to "fonts/default.mvec" and then to the
// built-in font ("__DEFAULT"), so a lookup always answers.
#pragma once
#include "core/str.h"
#include "text/mvec_font.h"

#include <map>
#include <memory>

namespace CV50 {

class TFontData {
public:
    // The table made last becomes the engine's table (Get) until it is destroyed.
    TFontData();
    ~TFontData();
    TFontData(const TFontData&) = delete;
    TFontData& operator=(const TFontData&) = delete;

    // The engine's table; one is made on first use when nobody owns one yet.
    static TFontData& Get();

    const TMvecFont* GetMvec(const str& name);

    static constexpr const char* kBuiltInName = "__DEFAULT";
    static constexpr const char* kDefaultFile = "fonts/default.mvec";

private:
    std::unique_ptr<TMvecFont> Load(const str& name);

    static TFontData* mInstance;
    std::map<str, std::unique_ptr<TMvecFont>> mFonts;
};

} // namespace CV50
