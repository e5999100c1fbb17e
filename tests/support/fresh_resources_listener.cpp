// Every test suite starts with no resources registered, as the program does at its start. Many
// fixtures register a resources folder by hand (the built content, a scratch folder of their
// own) and leave it registered; in a process that runs several suites, the next suite's program
// would then find those names too: a loader that lists a folder loads files that are not its
// own, and the names lead to paths that no longer exist.
#include "fs/file.h"

#include <gtest/gtest.h>

namespace {

class TFreshResourcesListener : public ::testing::EmptyTestEventListener {
public:
    void OnTestSuiteEnd(const ::testing::TestSuite&) override { CV50::TFile::ShutDownFileSystem(); }
};

[[maybe_unused]] const bool kFreshResourcesListener = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new TFreshResourcesListener);
    return true;
}();

} // namespace
