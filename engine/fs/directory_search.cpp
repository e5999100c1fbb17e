// Folder enumeration for the resource scan.
#include "fs/directory_search.h"

#include <cstring>
#include <sys/stat.h>

namespace CV50 {

TDirectorySearch::TDirectorySearch(str const& folder)
{
    Reset(folder);
}

TDirectorySearch::~TDirectorySearch()
{
    CloseStream();
}

void TDirectorySearch::Reset(str const& folder)
{
    // The object can be pointed at another folder midway, so the earlier stream is closed before
    // its pointer is overwritten.
    CloseStream();
    mFolder = folder.get_utf8();
    mStream = opendir(mFolder.c_str());
}

void TDirectorySearch::CloseStream()
{
    if (mStream)
        closedir(mStream);
    mStream = nullptr;
}

bool TDirectorySearch::GetNextFile(str* name, bool* isFolder)
{
    while (mStream) {
        dirent* entry = readdir(mStream);
        if (!entry)
            break;
        if (!std::strcmp(entry->d_name, ".") || !std::strcmp(entry->d_name, ".."))
            continue;
        bool folder = entry->d_type == DT_DIR;
        // The entry type does not settle these two cases. stat follows links, so a link to a
        // folder counts as a folder; when stat fails, as for a dangling link, the entry counts as
        // a file.
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat info;
            std::string path = mFolder + "/" + entry->d_name;
            folder = stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        }
        if (folder && !isFolder)
            continue;
        if (isFolder)
            *isFolder = folder;
        *name = str(entry->d_name);
        return true;
    }
    // Also clears the pointer, so further calls return false until Reset.
    CloseStream();
    return false;
}

} // namespace CV50
