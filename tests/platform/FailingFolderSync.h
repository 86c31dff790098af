#pragma once
// While a FailingFolderSync lives, fsync() of a folder fails with EIO in this
// process, as on a file system whose journal failed after a rename; fsync()
// of anything else goes to the system. The test program defines fsync() for
// the libraries it loads.

namespace qvtest {

class FailingFolderSync {
public:
    FailingFolderSync();
    ~FailingFolderSync();
    FailingFolderSync(const FailingFolderSync&) = delete;
    FailingFolderSync& operator=(const FailingFolderSync&) = delete;

    // How many folder syncs failed meanwhile.
    static int Failed();
};

} // namespace qvtest
