#include "core/SessionRecovery.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

QStringList Files(const QString& folder)
{
    QStringList files;
    for (const QString& run : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString& file : QDir(folder + QLatin1Char('/') + run).entryList(QDir::Files | QDir::Hidden))
            files.append(run + QLatin1Char('/') + file);
    return files;
}

const RecoveryDocument kScript{
    QStringLiteral("Data Window 1"),
    QStringLiteral("unsaved text\r\nwith a second line \u00e9"),
    {{QStringLiteral("logo.pcx"), QByteArray("\x00\x01\xff", 3)}, {QStringLiteral("font"), QByteArray("FONT")}}};
const RecoveryDocument kPlain{QStringLiteral("Data Window 2"), QStringLiteral("second"), {}};

} // namespace

// A run's copies are its own while it lives; once it has ended a new start
// finds every document whole, opens or discards each, and the run's folder
// goes with its last copy.
TEST(SessionRecoveryTest, CopiesOfAnEndedRunAreFoundWholeAndGoOnceOpenedOrDiscarded)
{
    QTemporaryDir recovery;
    {
        SessionRecovery::RunCopies run(recovery.path());
        run.Keep({kScript, kPlain});
        ASSERT_FALSE(run.Folder().isEmpty());
        EXPECT_TRUE(SessionRecovery::LeftCopies(recovery.path()).Copies().isEmpty())
            << "the copies of a living run are not offered";
    }

    SessionRecovery::LeftCopies left(recovery.path());
    ASSERT_EQ(left.Copies().size(), 2);
    std::optional<RecoveryDocument> script;
    for (const SessionRecovery::LeftCopy& copy : left.Copies())
        if (copy.name == kScript.DisplayName)
            script = SessionRecovery::LeftCopies::Read(copy);
    ASSERT_TRUE(script.has_value());
    EXPECT_EQ(script->Text, kScript.Text);
    ASSERT_EQ(script->Attachments.size(), 2);
    for (const RecoveryDocument::Attachment& attachment : kScript.Attachments) {
        const auto kept = std::find_if(script->Attachments.cbegin(), script->Attachments.cend(),
                                       [&](const auto& read) { return read.Name == attachment.Name; });
        ASSERT_NE(kept, script->Attachments.cend()) << attachment.Name.toStdString();
        EXPECT_EQ(kept->Data, attachment.Data);
    }
    EXPECT_TRUE(SessionRecovery::LeftCopies(recovery.path()).Copies().isEmpty())
        << "copies a start has taken over are not offered to another";

    left.Remove(left.Copies().at(0));
    EXPECT_EQ(Files(recovery.path()).filter(QStringLiteral(".txt")).size(), 1);
    left.Remove(left.Copies().at(1));
    EXPECT_TRUE(QDir(recovery.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
        << Files(recovery.path()).join(u' ').toStdString();
}

// A later request replaces the copies, so that the next start offers the
// latest state once; the user's own answer to the close leaves nothing.
TEST(SessionRecoveryTest, KeepingAgainReplacesTheCopiesAndDiscardLeavesNothing)
{
    QTemporaryDir recovery;
    SessionRecovery::RunCopies run(recovery.path());
    run.Keep({});
    EXPECT_TRUE(QDir(recovery.path()).isEmpty()) << "nothing unsaved, nothing kept";

    run.Keep({kScript});
    RecoveryDocument changed = kScript;
    changed.Text = QStringLiteral("changed since");
    changed.Attachments.clear();
    run.Keep({changed});
    const QStringList files = Files(recovery.path());
    ASSERT_EQ(files.filter(QStringLiteral(".txt")).size(), 1) << files.join(u' ').toStdString();
    EXPECT_TRUE(files.filter(QStringLiteral(".bin")).isEmpty()) << files.join(u' ').toStdString();
    QFile text(recovery.filePath(files.filter(QStringLiteral(".txt")).constFirst()));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_EQ(text.readAll(), QByteArray("changed since"));
    text.close();

    run.Discard();
    EXPECT_TRUE(QDir(recovery.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
        << Files(recovery.path()).join(u' ').toStdString();
}
