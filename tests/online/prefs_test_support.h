// Fixture for the tests over the preferences database: a scratch user folder holding
// "prefsdb.dat", a configured cipher key, no "install.txt" unless a test registers one, and a
// raw SQLite view of the file to check what really reached the disk.
#pragma once
#include "core/platform.h"
#include "fs/file.h"
#include "fs/fs_test_support.h"
#include "online/prefs_db.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace prefstest {

class PrefsTest : public fstest::ScratchFolderTest {
protected:
    void SetUp() override
    {
        fstest::ScratchFolderTest::SetUp();
        SetConfig("encryptionkey", "prefsTestKey");
    }
    void TearDown() override
    {
        for (const char* key : {"encryptionkey", "installkey"})
            SetConfig(key, "");
        CV50::TFile::AddMemoryFile(CV50::str("install.txt"), nullptr, 0);
        fstest::ScratchFolderTest::TearDown();
    }

    static void SetConfig(const char* key, const char* value) { CV50::TPlatform::SetConfig(CV50::str(key), CV50::str(value)); }
    // "install.txt" with this content (the text must outlive the test: use literals).
    static void SetInstallText(const char* text)
    {
        CV50::TFile::AddMemoryFile(CV50::str("install.txt"), text, uint32_t(std::char_traits<char>::length(text)));
    }

    std::filesystem::path DbPath() const { return mRoot / "user" / "prefsdb.dat"; }

    // The first column of the first row of a query on the file ("" if none). The connection
    // may write, so that it rolls back what a killed writer left half done, as any opener does.
    std::string Query(std::string const& sql) const
    {
        sqlite3* db = nullptr;
        std::string result;
        if (sqlite3_open_v2(DbPath().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK
                && sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0))
                result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return result;
    }
};

} // namespace prefstest
