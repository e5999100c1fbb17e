// TFontData: loading fonts by name with their fallbacks.
#include "text/font_data.h"

#include "core/debug.h"
#include "fs/file.h"
#include "text/builtin_font.h"
#include "text/overlay_text.h"

namespace CV50 {

TFontData* TFontData::mInstance = nullptr;

TFontData::TFontData()
{
    mInstance = this;
    // With fonts at hand the renderer's statistics overlay can show its text.
    TRenderer::SetOverlayTextFactory(&TStatisticsOverlayText::Create);
}

TFontData::~TFontData()
{
    if (mInstance == this)
        mInstance = nullptr;
}

TFontData& TFontData::Get()
{
    if (!mInstance) {
        // Nobody owns a table (a tool or test without the platform): this one lives until exit.
        static TFontData fallback;
        return fallback;
    }
    return *mInstance;
}

namespace {

// The whole file, or nothing when it cannot be opened.
bool ReadFontFile(const str& name, std::vector<uint8_t>& bytes)
{
    TFile file;
    if (!file.Open(name, kFileRead))
        return false;
    const long size = file.Size();
    bytes.resize(size > 0 ? size_t(size) : 0);
    const bool read = file.Read(bytes.data(), bytes.size()) == bytes.size();
    file.Close();
    return read;
}

std::unique_ptr<TMvecFont> BuiltInFont()
{
    return std::make_unique<TMvecFont>(std::vector<uint8_t>(kBuiltInFont, kBuiltInFont + kBuiltInFontSize));
}

} // namespace

std::unique_ptr<TMvecFont> TFontData::Load(const str& name)
{
    if (name == kBuiltInName)
        return BuiltInFont();
    for (const str& candidate : {name, str(kDefaultFile)}) {
        std::vector<uint8_t> bytes;
        if (!ReadFontFile(candidate, bytes))
            continue;
        auto font = std::make_unique<TMvecFont>(std::move(bytes));
        if (font->IsValid())
            return font;
        qnWriteDbg(str("ERROR: Damaged font file ") + candidate);
    }
    return BuiltInFont();
}

const TMvecFont* TFontData::GetMvec(const str& name)
{
    auto it = mFonts.find(name);
    if (it == mFonts.end())
        it = mFonts.emplace(name, Load(name)).first;
    return it->second.get();
}

} // namespace CV50
