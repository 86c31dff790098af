#include "fonteditor/ErrorHandler.h"
#include "fonteditor/FontFile.h"
#include "support/FileRefusals.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers the error window with one choice and notes a program end instead of ending.
struct Handling {
    explicit Handling(int choice)
        : previousPrompt(GlyphoraError::SetErrorPrompt([this, choice](const QString& record) {
              shown.append(record);
              return choice;
          })),
          previousEnd(GlyphoraError::SetProgramEnd([this](int) { ended = true; }))
    {
        QFile::remove(GlyphoraError::ErrorLogPath());
        QFile::remove(GlyphoraError::RecoveryFontPath());
        GlyphoraError::EnableErrorTrapping();
    }
    ~Handling()
    {
        GlyphoraError::SetErrorPrompt(previousPrompt);
        GlyphoraError::SetProgramEnd(previousEnd);
    }
    GlyphoraError::ErrorPrompt previousPrompt;
    GlyphoraError::ProgramEnd previousEnd;
    QStringList shown;
    bool ended = false;
};

} // namespace

TEST(ErrorHandlerTest, ARecordHasItsLinesAndEndsInAnEmptyLine)
{
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
    EXPECT_EQ(GlyphoraError::ErrorRecord({QStringLiteral("Splash:Load"), 91, QStringLiteral("frmSplash"),
                                          QStringLiteral("Object variable not set"), 0},
                                         when),
              QStringLiteral("Time\\Date: 2026-03-04 05:06:07\r\nError Location: Splash:Load\r\n"
                             "Class Module: frmSplash\r\nError Number: 91\r\n"
                             "Error Description: Object variable not set\r\n\r\n"));
    EXPECT_TRUE(GlyphoraError::ErrorRecord({QStringLiteral("A:B"), 5, QString(), QStringLiteral("x"), 12}, when)
                    .contains(QStringLiteral("Class Module: \r\nControl Point: 12\r\nError Number: 5\r\n")));
}

TEST(ErrorHandlerTest, TrappedFailuresAppendToTheLogAndTheChoiceDecidesTheWayOn)
{
    Handling resume(GlyphoraError::TryToResume);
    int carriedOn = 0;
    const auto failing = [&carriedOn] {
        ++carriedOn;
        throw std::runtime_error("disk on fire");
    };
    EXPECT_EQ(GlyphoraError::Trap(QStringLiteral("Splash:Load"), failing), GlyphoraError::Outcome::Resume);
    EXPECT_EQ(GlyphoraError::Trap(QStringLiteral("Splash:GetOut"), failing), GlyphoraError::Outcome::Resume);
    EXPECT_EQ(carriedOn, 2);
    EXPECT_FALSE(resume.ended);
    ASSERT_EQ(resume.shown.size(), 2);

    const QString log = QString::fromUtf8(ReadAll(GlyphoraError::ErrorLogPath()));
    EXPECT_EQ(log, resume.shown.join(QString()));
    EXPECT_EQ(log.count(QStringLiteral("\r\n\r\n")), 2);
    EXPECT_TRUE(log.endsWith(QStringLiteral("Error Description: disk on fire\r\n\r\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("Error Location: Splash:GetOut\r\n")));
}

TEST(ErrorHandlerTest, AbortLeavesAndSaveAndTerminateKeepsARecoveryCopyFirst)
{
    const auto failing = [] { throw std::runtime_error("broken"); };
    {
        Handling abort(GlyphoraError::AbortOperation);
        EXPECT_EQ(GlyphoraError::Trap(QStringLiteral("Edit:Paste"), failing), GlyphoraError::Outcome::Leave);
        EXPECT_FALSE(abort.ended);
        EXPECT_FALSE(QFile::exists(GlyphoraError::RecoveryFontPath()));
    }
    Handling terminate(GlyphoraError::TryToSaveAndTerminate);
    DeclareModule::Font().Dot(3, 4, 65) = 255;
    GlyphoraError::Trap(QStringLiteral("Edit:Paste"), failing);
    EXPECT_TRUE(terminate.ended);
    FontDocument recovered;
    ASSERT_TRUE(DeclareModule::ReadFontFile(recovered, GlyphoraError::RecoveryFontPath()));
    EXPECT_EQ(recovered.Dot(3, 4, 65), 255);
    DeclareModule::Font().Dot(3, 4, 65) = 0;
}

TEST(ErrorHandlerTest, TheLogAndTheRecoveryCopyAreTheUsersAloneWhateverTheUmask)
{
    QDir(GlyphoraError::ErrorLogFolder()).removeRecursively();
    const mode_t umaskBefore = umask(022);
    {
        Handling terminate(GlyphoraError::TryToSaveAndTerminate);
        GlyphoraError::Trap(QStringLiteral("Edit:Paste"), [] { throw std::runtime_error("broken"); });
        EXPECT_TRUE(terminate.ended);
    }
    umask(umaskBefore);
    const auto mode = [](const QString& path) {
        struct stat status {};
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 0777 : 01000u;
    };
    EXPECT_EQ(mode(GlyphoraError::ErrorLogFolder()), 0700u);
    EXPECT_EQ(mode(GlyphoraError::ErrorLogPath()), 0600u);
    EXPECT_EQ(mode(GlyphoraError::RecoveryFontPath()), 0600u);

    // A log an earlier run left readable to others becomes private with its next record.
    ASSERT_TRUE(QFile::setPermissions(GlyphoraError::ErrorLogPath(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    Handling abort(GlyphoraError::AbortOperation);
    GlyphoraError::Trap(QStringLiteral("Edit:Cut"), [] { throw std::runtime_error("broken"); });
    EXPECT_EQ(mode(GlyphoraError::ErrorLogPath()), 0600u);
}

// The recovery file is replaced only by a complete one: a write the disk does
// not take leaves the former file as it was and says why; a data folder that
// is a link takes nothing.
TEST(ErrorHandlerTest, AFailedKeepLeavesTheFormerRecoveryFontAndALinkedFolderTakesNone)
{
    const QString folder = GlyphoraError::ErrorLogFolder();
    QDir(folder).removeRecursively();
    const QString path = folder + QStringLiteral("/recovery-keep.gyf");
    ASSERT_EQ(GlyphoraError::SaveRecoveryCopy(path), QString());
    const QByteArray kept = ReadAll(path);
    ASSERT_FALSE(kept.isEmpty());
    DeclareModule::Font().Dot(3, 4, 65) = 255;
    {
        const qvtest::FileSizeLimit limit(kept.size() / 2);
        const QString failure = GlyphoraError::SaveRecoveryCopy(path);
        EXPECT_TRUE(failure.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << failure.toStdString();
    }
    DeclareModule::Font().Dot(3, 4, 65) = 0;
    EXPECT_EQ(ReadAll(path), kept);

    QTemporaryDir outside;
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QFile::link(outside.path(), folder));
    const QString failure = GlyphoraError::SaveRecoveryCopy(path);
    EXPECT_TRUE(failure.contains(QStringLiteral("is not a private folder of this user: it is a symbolic link")))
        << failure.toStdString();
    EXPECT_TRUE(QDir(outside.path()).isEmpty());
    QFile::remove(folder);
}

// A folder found open to others' writes may hold what they put there: it
// takes no font and is left as it was found, never made private and trusted.
TEST(ErrorHandlerTest, AFolderOpenToOthersWritesTakesNoRecoveryFont)
{
    const QString folder = GlyphoraError::ErrorLogFolder();
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto removeFolder = qScopeGuard([&] { QDir(folder).removeRecursively(); });
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    const QString failure = GlyphoraError::SaveRecoveryCopy(GlyphoraError::RecoveryFontPath());
    EXPECT_EQ(failure.toStdString(),
              (folder + QStringLiteral(" is not a private folder of this user: others may write in it")).toStdString());
    EXPECT_TRUE(QDir(folder).isEmpty());
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0777u);
}

TEST(ErrorHandlerTest, SystemErrorTexts)
{
    EXPECT_EQ(GlyphoraError::GetErrorText(123456), QStringLiteral("(Unknown Error 123456)"));
    EXPECT_FALSE(GlyphoraError::GetErrorText(ENOENT).isEmpty());
    EXPECT_FALSE(GlyphoraError::GetErrorText(ENOENT).startsWith(QLatin1Char('(')));
}
