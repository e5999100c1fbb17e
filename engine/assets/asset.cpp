// TAsset: load-state handling, class identity and the option-list helpers of asset names.
#include "assets/asset.h"

#include "assets/asset_manager.h"
#include "core/debug.h"

#include <string_view>

namespace CV50 {

// Hands assets to the asset manager for loading and edits the option words behind the first "?" of
// a name. AddFlags and RemoveFlags split names into a std::set through CollectFlags and rebuild
// them with BaseName and ConcatFlags, so words come out sorted and without duplicates.
TClassId TAsset::ClassId()
{
    // The function's own address serves as the identity.
    return reinterpret_cast<TClassId>(&TAsset::ClassId);
}

void TAsset::QueueToLoad(bool now)
{
    SetLoadState(kNotLoaded);
    TAssetManager* manager = TAssetManager::GetInstance();
    // Gives null when no shared_ptr owns the asset, as for one on the stack; it then stays
    // kNotLoaded and only the error line is written.
    std::shared_ptr<TAsset> self = weak_from_this().lock();
    if (!manager || !self) {
        qnWriteDbg(str::getFormatted("ERROR: TAsset::QueueToLoad: %s cannot be loaded (%s)", GetTypeName(),
                                     manager ? "not shared" : "no asset manager"));
        return;
    }
    manager->QueueToLoad(self, now);
}

str TAsset::BaseName(const str& name)
{
    const int question = name.find('?');
    return question < 0 ? name : name.substr(0, question);
}

void CollectFlags(const str& name, std::set<str>& flags)
{
    const std::string_view text(name.get_utf8(), name.bytes());
    const size_t question = text.find('?');
    if (question == std::string_view::npos)
        return;
    // Both separators are ASCII, so splitting bytes never cuts a multi-byte character.
    std::string_view rest = text.substr(question + 1);
    // "a?x,,y" yields "x", "" and "y"; "a?" yields one empty word.
    for (;;) {
        const size_t cut = rest.find_first_of(",?");
        const std::string_view word = rest.substr(0, cut);
        flags.insert(str(word.data(), word.size()));
        if (cut == std::string_view::npos)
            break;
        rest.remove_prefix(cut + 1);
    }
}

str ConcatFlags(const std::set<str>& flags)
{
    if (flags.empty())
        return str();
    str result("?");
    bool first = true;
    for (const str& word : flags) {
        if (!first)
            result += str(",");
        result += word;
        first = false;
    }
    return result;
}

str TAsset::AddFlags(const str& name, const str& flags)
{
    std::set<str> words;
    CollectFlags(name, words);
    // The leading "?" makes the flags parse like a name's options: "a?y,x" with "x,b" becomes
    // "a?b,x,y".
    CollectFlags(str("?") + flags, words);
    return BaseName(name) + ConcatFlags(words);
}

str TAsset::RemoveFlags(const str& name, const str& flags)
{
    std::set<str> words;
    CollectFlags(name, words);
    std::set<str> removed;
    CollectFlags(str("?") + flags, removed);
    for (const str& word : removed)
        words.erase(word);
    // Removing the last word also drops the "?": "a?x" without "x" is "a".
    return BaseName(name) + ConcatFlags(words);
}

} // namespace CV50
