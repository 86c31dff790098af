// Whether a file could ever be replaced by a rename from beside it: the
// sticky bit's rule for every owner, and the answer for real folders and
// files of other users, held against what the system's rename does.

#include "platform/ReplaceableFile.h"
#include "support/FileRefusals.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <linux/capability.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t kUser = 1000;
constexpr uid_t kOther = 1001;
constexpr uid_t kThird = 1002;

TEST(ReplaceableFileTest, TheStickyBitLetsOnlyAnOwnerReplaceAFile)
{
    const struct {
        mode_t folderMode;
        uid_t folderOwner;
        uid_t fileOwner;
        bool passesOverOwners;
        bool allowed;
    } cases[] = {
        {0777, kOther, kOther, false, true},   // no sticky bit: the folder's permissions alone
        {01777, kOther, kUser, false, true},   // the user's own file
        {01777, kUser, kOther, false, true},   // the user's own folder
        {01777, kOther, kOther, false, false}, // another user's file in another user's folder
        {01777, kOther, kThird, false, false}, // a third user's file
        {01777, kOther, kOther, true, true},   // one whose capabilities pass over owners
        {01755, kOther, kOther, false, false}, // the bit binds whatever the other bits say
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::StickyFolderAllows(c.folderMode, c.folderOwner, c.fileOwner, kUser, c.passesOverOwners),
                  c.allowed)
            << std::oct << c.folderMode << std::dec << " folder " << c.folderOwner << " file " << c.fileOwner;
}

// Files and folders of root and of another user, with and without the sticky
// bit, for root without the capabilities that pass over owners and
// permissions: the answer is the error the system's rename gives.
TEST(ReplaceableFileTest, TheAnswerIsWhatTheSystemsRenameDoes)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may make the files of another user this check needs";
    const struct {
        const char* name;
        mode_t folderMode;
        bool folderNobodys;
        bool file;
        bool fileNobodys;
        int refusal;
    } cases[] = {
        {"own sticky folder", 01777, false, true, true, 0},
        {"own file in a sticky folder", 01777, true, true, false, 0},
        {"another's file in another's sticky folder", 01777, true, true, true, EPERM},
        {"no file yet in another's sticky folder", 01777, true, false, false, 0},
        {"another's file in another's open folder", 0777, true, true, true, 0},
        {"a folder that takes no new name", 0755, true, true, false, EACCES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir top;
        const QString folder = top.filePath(QStringLiteral("folder"));
        const QString path = QDir(folder).filePath(QStringLiteral("file"));
        const QString probe = QDir(folder).filePath(QStringLiteral("probe"));
        ASSERT_TRUE(QDir().mkdir(folder));
        for (const QString& made : c.file ? QStringList{path, probe} : QStringList{probe}) {
            QFile file(made);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        for (const auto& [given, nobodys] : {std::pair{path, c.fileNobodys}, std::pair{folder, c.folderNobodys}})
            ASSERT_EQ(nobodys ? qvtest::GiveToNobody(given) : QString(), QString()) << given.toStdString();
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.folderMode), 0);

        const qvtest::WithoutCapabilities user((1U << CAP_FOWNER) | (1U << CAP_DAC_OVERRIDE) |
                                               (1U << CAP_DAC_READ_SEARCH));
        ASSERT_EQ(user.Failure(), QString());
        EXPECT_EQ(platform::ReplaceRefusal(path), c.refusal) << std::strerror(c.refusal);
        errno = 0;
        const int renamed = ::rename(QFile::encodeName(probe).constData(), QFile::encodeName(path).constData());
        EXPECT_EQ(renamed == 0 ? 0 : errno, c.refusal) << "the system's rename";
    }
}

} // namespace
