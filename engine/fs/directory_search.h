// TDirectorySearch: the entries of one folder, one at a time (POSIX directory streams).
#pragma once
#include "core/str.h"

#include <dirent.h>
#include <string>

namespace CV50 {

class TDirectorySearch {
public:
    explicit TDirectorySearch(str const& folder);
    ~TDirectorySearch();
    TDirectorySearch(TDirectorySearch const&) = delete;
    TDirectorySearch& operator=(TDirectorySearch const&) = delete;

    // Opens the folder's entry stream; a folder that cannot be opened yields no entries.
    void Reset(str const& folder);
    // The next entry name, as stored on disk ("." and ".." passed over). With isFolder null
    // only files are returned; otherwise it tells whether the entry is a folder. False at the end.
    bool GetNextFile(str* name, bool* isFolder);

private:
    void CloseStream();

    DIR* mStream = nullptr;
    std::string mFolder;
};

} // namespace CV50
