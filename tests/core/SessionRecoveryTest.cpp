#include "core/SessionRecovery.h"
#include "core/RecoveryOffer.h"
#include "support/FileRefusals.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <iostream>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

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

// Every file below the folder's run folders, by name, with what it holds.
QMap<QString, QByteArray> Contents(const QString& folder)
{
    QMap<QString, QByteArray> contents;
    for (const QString& name : Files(folder)) {
        QFile file(folder + QLatin1Char('/') + name);
        contents.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)"));
    }
    return contents;
}

// The copies' texts and stored files among the names.
QStringList CopyFiles(const QStringList& names)
{
    return names.filter(QRegularExpression(QStringLiteral("\\.(txt|bin)$")));
}

// Every file below the folder, at any depth.
QStringList AllFiles(const QString& folder)
{
    QStringList files;
    QDirIterator entries(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (entries.hasNext())
        files.append(QDir(folder).relativeFilePath(entries.next()));
    files.sort();
    return files;
}

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The folder of a run that kept the documents and then ended.
QString EndedRun(const QString& configuration, const QList<RecoveryDocument>& documents)
{
    SessionRecovery::RunCopies run(configuration);
    EXPECT_EQ(run.Keep(documents), QString());
    return run.Folder();
}

// A name the writer gives a copy: 32 hexadecimal digits, then the document's name.
QString CopyName(const QString& name) { return QString(32, QLatin1Char('a')) + name; }

QStringList SortedNames(const QList<SessionRecovery::LeftCopy>& copies)
{
    QStringList names;
    for (const SessionRecovery::LeftCopy& copy : copies)
        names.append(copy.name);
    names.sort();
    return names;
}

// What a list of refused copies shows of one: the document and the reason
// where the list has room for them, then the file as the recovery folder holds it.
QString Refused(const QString& document, const QString& why, const QString& file)
{
    const QFileInfo path(file);
    return QStringLiteral("%1: %2 (%3/%4)").arg(document, why, QFileInfo(path.path()).fileName(), path.fileName());
}

} // namespace

// A run's copies are its own while it lives; once it has ended a new start
// finds every document whole, opens or discards each, and the run's folder
// goes with its last copy.
TEST(SessionRecoveryTest, CopiesOfAnEndedRunAreFoundWholeAndGoOnceOpenedOrDiscarded)
{
    QTemporaryDir configuration;
    const QString recovery = SessionRecovery::RecoveryFolder(configuration.path());
    {
        SessionRecovery::RunCopies run(configuration.path());
        ASSERT_EQ(run.Keep({kScript, kPlain}), QString());
        ASSERT_FALSE(run.Folder().isEmpty());
        EXPECT_TRUE(SessionRecovery::LeftCopies(configuration.path()).Copies().isEmpty())
            << "the copies of a living run are not offered";
    }

    SessionRecovery::LeftCopies left(configuration.path());
    EXPECT_EQ(left.Refusals(), QStringList());
    ASSERT_EQ(left.Copies().size(), 2);
    std::optional<RecoveryDocument> script;
    for (const SessionRecovery::LeftCopy& copy : left.Copies())
        if (QString refusal; copy.name == kScript.DisplayName)
            script = left.Read(copy, refusal);
    ASSERT_TRUE(script.has_value());
    EXPECT_EQ(script->Text, kScript.Text);
    ASSERT_EQ(script->Attachments.size(), 2);
    for (const RecoveryDocument::Attachment& attachment : kScript.Attachments) {
        const auto kept = std::find_if(script->Attachments.cbegin(), script->Attachments.cend(),
                                       [&](const auto& read) { return read.Name == attachment.Name; });
        ASSERT_NE(kept, script->Attachments.cend()) << attachment.Name.toStdString();
        EXPECT_EQ(kept->Data, attachment.Data);
    }
    EXPECT_TRUE(SessionRecovery::LeftCopies(configuration.path()).Copies().isEmpty())
        << "copies a start has taken over are not offered to another";

    left.Remove(left.Copies().at(0));
    EXPECT_EQ(Files(recovery).filter(QStringLiteral(".txt")).size(), 1);
    left.Remove(left.Copies().at(1));
    EXPECT_TRUE(QDir(recovery).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
        << Files(recovery).join(u' ').toStdString();
}

// A later request replaces the copies, so that the next start offers the
// latest state once; the user's own answer to the close leaves nothing.
TEST(SessionRecoveryTest, KeepingAgainReplacesTheCopiesAndDiscardLeavesNothing)
{
    QTemporaryDir configuration;
    const QString recovery = SessionRecovery::RecoveryFolder(configuration.path());
    SessionRecovery::RunCopies run(configuration.path());
    EXPECT_EQ(run.Keep({}), QString());
    EXPECT_TRUE(QDir(configuration.path()).isEmpty()) << "nothing unsaved, nothing kept";

    ASSERT_EQ(run.Keep({kScript}), QString());
    RecoveryDocument changed = kScript;
    changed.Text = QStringLiteral("changed since");
    changed.Attachments.clear();
    ASSERT_EQ(run.Keep({changed}), QString());
    const QStringList files = Files(recovery);
    ASSERT_EQ(files.filter(QStringLiteral(".txt")).size(), 1) << files.join(u' ').toStdString();
    EXPECT_TRUE(files.filter(QStringLiteral(".bin")).isEmpty()) << files.join(u' ').toStdString();
    QFile text(recovery + QLatin1Char('/') + files.filter(QStringLiteral(".txt")).constFirst());
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_EQ(text.readAll(), QByteArray("changed since"));
    text.close();

    run.Discard();
    EXPECT_TRUE(QDir(recovery).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
        << Files(recovery).join(u' ').toStdString();
}

// A copy is replaced only by a complete new one: when the disk takes no more,
// the new copies go, the former ones stay byte for byte, and the caller is told
// the system's reason. A first keep that fails leaves no part of a copy.
TEST(SessionRecoveryTest, AKeepThatFailsLeavesTheFormerCopiesAsTheyWereAndSaysWhy)
{
    QTemporaryDir configuration;
    const QString recovery = SessionRecovery::RecoveryFolder(configuration.path());
    RecoveryDocument grown = kPlain;
    grown.Text = QString(256 * 1024, QLatin1Char('x'));
    const QString tooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));

    SessionRecovery::RunCopies run(configuration.path());
    ASSERT_EQ(run.Keep({kScript, kPlain}), QString());
    const QMap<QString, QByteArray> kept = Contents(recovery);
    ASSERT_EQ(CopyFiles(kept.keys()).size(), 4) << QStringList(kept.keys()).join(u' ').toStdString();
    {
        const qvtest::FileSizeLimit limit(64 * 1024);
        const QString failure = run.Keep({kScript, grown});
        EXPECT_TRUE(failure.contains(tooLarge)) << failure.toStdString();
        EXPECT_TRUE(failure.contains(QStringLiteral("the copies kept before stay"))) << failure.toStdString();
    }
    EXPECT_EQ(Contents(recovery), kept);

    QTemporaryDir fresh;
    SessionRecovery::RunCopies first(fresh.path());
    {
        const qvtest::FileSizeLimit limit(64 * 1024);
        EXPECT_TRUE(first.Keep({kScript, grown}).contains(tooLarge));
    }
    EXPECT_EQ(CopyFiles(Files(SessionRecovery::RecoveryFolder(fresh.path()))), QStringList());
}

// One rule for every level from the configuration folder down: a link, a
// folder or copy of another user's, or a folder open to others' writes takes
// no copy and gives none to a start, and nothing behind it is read or removed.
// A folder found open is refused as it is, never made private and trusted.
TEST(SessionRecoveryTest, ALinkOrAFolderOfAnotherUserTakesNoCopyAndGivesNone)
{
    struct Case {
        const char* what;
        // Lays out the configuration folder below `root` and an ended run's
        // copy below `outside` or in the folder refused; false when it cannot.
        std::function<bool(const QString& root, const QString& outside)> make;
        // What the refusal says.
        QString reason;
        bool keepRefused;
        bool needsRoot;
    };
    QString planted;
    const auto plantRun = [&](const QString& recovery) {
        const QString run = recovery + QStringLiteral("/Session planted");
        planted = run + QLatin1Char('/') + CopyName(QStringLiteral("theirs.txt"));
        return QDir().mkpath(run) && Write(planted, "theirs");
    };
    const auto config = [](const QString& root) { return root + QStringLiteral("/config"); };
    const auto setMode = [](const QString& path, mode_t mode) {
        return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
    };
    const auto giveAway = [](const QString& path, uid_t user) {
        return ::chown(QFile::encodeName(path).constData(), user, user) == 0;
    };
    const QString link = QStringLiteral("it is a symbolic link");
    const QString open = QStringLiteral("others may write in it");
    const Case cases[] = {
        {"the recovery folder is a link",
         [&](const QString& root, const QString& outside) {
             return QDir().mkpath(config(root)) && plantRun(outside) &&
                    QFile::link(outside, config(root) + QStringLiteral("/Recovery"));
         },
         link, true, false},
        {"the configuration folder is a link to a folder open to others' writes",
         [&](const QString& root, const QString& outside) {
             return plantRun(outside + QStringLiteral("/Recovery")) && setMode(outside, 0777) &&
                    QFile::link(outside, config(root));
         },
         open, true, false},
        {"the configuration folder is a link, and its recovery folder a link below it",
         [&](const QString& root, const QString& outside) {
             const QString own = root + QStringLiteral("/dotfiles");
             return QDir().mkpath(own) && setMode(own, 0700) && QFile::link(own, config(root)) && plantRun(outside) &&
                    QFile::link(outside, own + QStringLiteral("/Recovery"));
         },
         link, true, false},
        {"a run folder is a link",
         [&](const QString& root, const QString& outside) {
             return QDir().mkpath(config(root) + QStringLiteral("/Recovery")) && plantRun(outside) &&
                    QFile::link(outside + QStringLiteral("/Session planted"),
                                config(root) + QStringLiteral("/Recovery/Session linked"));
         },
         link, false, false},
        {"the configuration folder is open to others' writes",
         [&](const QString& root, const QString&) {
             return plantRun(config(root) + QStringLiteral("/Recovery")) && setMode(config(root), 0777);
         },
         open, true, false},
        {"the recovery folder of the user's own is open to its group's writes",
         [&](const QString& root, const QString&) {
             const QString recovery = config(root) + QStringLiteral("/Recovery");
             return plantRun(recovery) && setMode(recovery, 0770);
         },
         open, true, false},
        {"the recovery folder is another user's, open to all",
         [&](const QString& root, const QString&) {
             const QString recovery = config(root) + QStringLiteral("/Recovery");
             return plantRun(recovery) && giveAway(recovery, 65534) && setMode(recovery, 0777);
         },
         QStringLiteral("it belongs to user 65534"), true, true},
        {"a run folder of the user's own is open to all and holds a copy of another user's",
         [&](const QString& root, const QString&) {
             return plantRun(config(root) + QStringLiteral("/Recovery")) && giveAway(planted, 1234) &&
                    setMode(QFileInfo(planted).path(), 0777);
         },
         open, false, true},
        {"a private run folder holds a copy of another user's",
         [&](const QString& root, const QString&) {
             return plantRun(config(root) + QStringLiteral("/Recovery")) && giveAway(planted, 1234);
         },
         QStringLiteral(" is not read: it belongs to user 1234"), false, true},
    };
    for (const Case& c : cases) {
        if (c.needsRoot && ::geteuid() != 0) {
            std::cout << "[ SKIPPED  ] " << c.what << ": only root can give a file to another user\n";
            continue;
        }
        QTemporaryDir root;
        QTemporaryDir outside;
        ASSERT_TRUE(c.make(root.path(), outside.path())) << c.what;
        const QString configuration = config(root.path());
        const QStringList outsideBefore = AllFiles(outside.path());

        SessionRecovery::LeftCopies left(configuration);
        EXPECT_TRUE(left.Copies().isEmpty()) << c.what;
        // Every case is seen, also after one has failed.
        const QString refusals = left.Refusals().join(u'|');
        EXPECT_EQ(left.Refusals().size(), 1) << c.what << ": " << refusals.toStdString();
        EXPECT_TRUE(refusals.contains(c.reason)) << c.what << ": " << refusals.toStdString();
        // What a No to the offer does.
        for (const SessionRecovery::LeftCopy& copy : left.Copies())
            left.Remove(copy);

        SessionRecovery::RunCopies run(configuration);
        const QString failure = run.Keep({kPlain});
        if (c.keepRefused) {
            EXPECT_TRUE(failure.contains(QStringLiteral("is not a private folder of this user: ") + c.reason))
                << c.what << ": " << failure.toStdString();
            EXPECT_TRUE(run.Folder().isEmpty()) << c.what;
        }
        EXPECT_TRUE(QFile::exists(planted)) << c.what << ": the planted copy stays";
        EXPECT_EQ(AllFiles(outside.path()), outsideBefore) << c.what << ": nothing is written behind a link";
    }
}

// Dotfile managers lay the configuration folder out as a link to a private
// folder of the user's own: the copies are kept, offered and removed there, a
// refused copy is set aside there, and the link stays.
TEST(SessionRecoveryTest, AConfigurationFolderThatIsALinkToAPrivateFolderKeepsOffersAndSetsAsideCopies)
{
    QTemporaryDir root;
    const QString own = root.filePath(QStringLiteral("dotfiles/quorvel"));
    ASSERT_TRUE(QDir().mkpath(own));
    ASSERT_TRUE(QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString configuration = root.filePath(QStringLiteral("config"));
    ASSERT_TRUE(QFile::link(own, configuration));
    QString latin1;
    {
        SessionRecovery::RunCopies run(configuration);
        ASSERT_EQ(run.Keep({kPlain}), QString());
        EXPECT_TRUE(run.Folder().startsWith(SessionRecovery::RecoveryFolder(own) + QLatin1Char('/')))
            << run.Folder().toStdString();
        latin1 = run.Folder() + QLatin1Char('/') + CopyName(QStringLiteral("latin1.txt"));
        ASSERT_TRUE(Write(latin1, "caf\xe9"));
    }
    {
        SessionRecovery::LeftCopies left(configuration);
        EXPECT_EQ(left.Refusals(), QStringList());
        const SessionRecovery::RecoveryOffer offer(configuration, left);
        EXPECT_EQ(SortedNames(offer.Refused()), QStringList{"latin1"});
        EXPECT_EQ(offer.StopAsking(), QString()) << "the refused copy is set aside";
        ASSERT_EQ(offer.Openable().size(), 1);
        QString refusal;
        const std::optional<RecoveryDocument> document = left.Read(offer.Openable().at(0), refusal);
        ASSERT_TRUE(document.has_value()) << refusal.toStdString();
        EXPECT_EQ(document->Text, kPlain.Text);
        left.Remove(offer.Openable().at(0));
    }
    SessionRecovery::LeftCopies left(configuration);
    const SessionRecovery::RecoveryOffer offer(configuration, left);
    EXPECT_TRUE(offer.Openable().isEmpty());
    EXPECT_TRUE(offer.Refused().isEmpty())
        << "set aside, not named again: " << offer.Refusals().join(u'|').toStdString();
    const QString run = QDir(own).relativeFilePath(QFileInfo(latin1).path()) + QLatin1Char('/');
    EXPECT_EQ(AllFiles(own), QStringList({run + CopyName(QStringLiteral("latin1.txt")), run + "session.lock",
                                          QStringLiteral("Recovery/not-asked.txt")}))
        << "the opened copy is gone, and the refused one stays with the list beside it";
    EXPECT_TRUE(QFileInfo(configuration).isSymLink());
}

// The answer acts on the folder the copies were listed in: a run folder
// replaced by a link to the user's documents between the offer and a No
// leaves the documents as they were, the same-named ones and a lock among them.
TEST(SessionRecoveryTest, ANoRemovesTheCopiesWhereTheyWereListedNeverThroughALinkPutInTheirPlace)
{
    QTemporaryDir configuration;
    QTemporaryDir documents;
    const QString run = EndedRun(configuration.path(), {kScript});
    ASSERT_FALSE(run.isEmpty());
    SessionRecovery::LeftCopies left(configuration.path());
    ASSERT_EQ(left.Copies().size(), 1);
    const QStringList names = QDir(run).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(CopyFiles(names).size(), 3) << names.join(u' ').toStdString();
    ASSERT_TRUE(names.contains(QStringLiteral("session.lock"))) << "the start holds the run's mark";
    for (const QString& name : names)
        ASSERT_TRUE(Write(documents.filePath(name), "the user's own"));

    const QString listed = run + QStringLiteral(" as listed");
    ASSERT_TRUE(QDir().rename(run, listed));
    ASSERT_TRUE(QFile::link(documents.path(), run));
    left.Remove(left.Copies().at(0));

    for (const QString& name : names) {
        QFile document(documents.filePath(name));
        EXPECT_TRUE(document.open(QIODevice::ReadOnly) && document.readAll() == "the user's own") << name.toStdString();
    }
    EXPECT_EQ(QDir(listed).entryList(QDir::Files | QDir::Hidden), QStringList())
        << "the copies and the mark go from the folder they were listed in";
    EXPECT_TRUE(QFileInfo(run).isSymLink()) << "what took the run folder's name stays";
}

// A start opens only what the editor takes whole: a copy larger than the bound,
// or one whose text is not the UTF-8 the writer wrote, is named with the reason
// and left on the disk; a copy's file that is a link is neither read nor
// removed; the temporaries of a write the run did not live to finish go.
TEST(SessionRecoveryTest, AStartOffersOnlyCopiesItCanOpenWholeAndLeavesTheOthers)
{
    QTemporaryDir configuration;
    QTemporaryDir outside;
    const QString run = EndedRun(configuration.path(), {kPlain});
    ASSERT_FALSE(run.isEmpty());
    const QString large = run + QLatin1Char('/') + CopyName(QStringLiteral("large.txt"));
    QFile largeFile(large);
    ASSERT_TRUE(largeFile.open(QIODevice::WriteOnly) && largeFile.resize(SessionRecovery::kMostCopyBytes + 1));
    largeFile.close();
    const QString latin1 = run + QLatin1Char('/') + CopyName(QStringLiteral("latin1.txt"));
    ASSERT_TRUE(Write(latin1, "caf\xe9 cr\xe8me br\xfbl\xe9"));
    const QString secret = outside.filePath(QStringLiteral("secret"));
    ASSERT_TRUE(Write(secret, "not a copy"));
    const QString linked = run + QLatin1Char('/') + CopyName(QStringLiteral("linked.txt"));
    ASSERT_TRUE(QFile::link(secret, linked));
    const QString temporary = run + QLatin1Char('/') + CopyName(QStringLiteral("cut.txt.qvsave.Ab12Cd"));
    ASSERT_TRUE(Write(temporary, "half a cop"));
    const QString someones = run + QStringLiteral("/notes.txt.qvsave.Ab12Cd");
    ASSERT_TRUE(Write(someones, "not ours"));

    SessionRecovery::LeftCopies left(configuration.path());
    EXPECT_FALSE(QFile::exists(temporary)) << "the ended run's unfinished write goes";
    EXPECT_TRUE(QFile::exists(someones)) << "a name the writer does not make stays";
    ASSERT_EQ(left.Refusals().size(), 1) << left.Refusals().join(u'|').toStdString();
    EXPECT_TRUE(left.Refusals().constFirst().startsWith(linked)) << left.Refusals().constFirst().toStdString();

    QMap<QString, QString> refusals;
    for (const SessionRecovery::LeftCopy& copy : left.Copies()) {
        QString refusal;
        const std::optional<RecoveryDocument> document = left.Read(copy, refusal);
        EXPECT_EQ(document.has_value(), refusal.isEmpty()) << copy.name.toStdString();
        refusals.insert(copy.name, refusal);
        if (document)
            left.Remove(copy);
    }
    ASSERT_EQ(QStringList(refusals.keys()), QStringList({"Data Window 2", "large", "latin1"}));
    EXPECT_EQ(refusals.value(QStringLiteral("Data Window 2")), QString());
    EXPECT_EQ(refusals.value(QStringLiteral("large")),
              Refused(QStringLiteral("large"), QStringLiteral("it is larger than 64 MiB"), large));
    EXPECT_EQ(refusals.value(QStringLiteral("latin1")),
              Refused(QStringLiteral("latin1"), QStringLiteral("it is no UTF-8 text"), latin1));
    for (const QString& kept : {large, latin1, linked, secret})
        EXPECT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
}

// Without root: the system's folder open to everyone is another user's, and takes no copy.
TEST(SessionRecoveryTest, AsAUserAFolderOpenToAllTakesNoCopy)
{
    const QString shared = QStringLiteral("/tmp");
    if (::geteuid() == 0 || QFileInfo(shared).ownerId() == ::geteuid())
        GTEST_SKIP() << "the folder is this user's own here";
    SessionRecovery::RunCopies run(shared);
    const QString failure = run.Keep({kPlain});
    EXPECT_EQ(failure, shared + QStringLiteral(" is not a private folder of this user: it belongs to user %1")
                                    .arg(QFileInfo(shared).ownerId()));
    EXPECT_TRUE(run.Folder().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(SessionRecovery::RecoveryFolder(shared)) &&
                 QFileInfo(SessionRecovery::RecoveryFolder(shared)).ownerId() == ::geteuid());
    EXPECT_TRUE(SessionRecovery::LeftCopies(shared).Copies().isEmpty());
}

// The check before the offer reads a copy a piece at a time and keeps none of
// it: it refuses exactly what the open would refuse, with the same words, and
// takes a character that two pieces share.
TEST(SessionRecoveryTest, TheCheckBeforeTheOfferRefusesWhatTheOpenRefuses)
{
    constexpr qsizetype kPiece = qsizetype(1) << 20;
    // Text of the size, then the bytes, so that they stand where the file's pieces meet.
    const auto upTo = [](qsizetype size, const QByteArray& tail) { return QByteArray(size, 'a') + tail; };
    const struct {
        const char* what;
        QByteArray text;
        bool opens;
    } cases[] = {
        {"plain text", "label text\r\nwith a second line \xc3\xa9", true},
        {"an accented letter across two pieces", upTo(kPiece - 1, "\xc3\xa9 and on"), true},
        {"a four-byte character across two pieces", upTo(kPiece - 2, "\xf0\x9f\x96\xa8 and on"), true},
        {"Latin-1 in the second piece", upTo(kPiece + 10, "caf\xe9 cr\xe8me"), false},
        {"a character cut off at the end", "caf\xc3", false},
        {"a character cut off where the first piece ends", upTo(kPiece - 1, "\xc3"), false},
        {"a byte that starts no character", "\xff", false},
    };
    QTemporaryDir configuration;
    const QString run = EndedRun(configuration.path(), {kPlain});
    ASSERT_FALSE(run.isEmpty());
    for (const auto& c : cases)
        ASSERT_TRUE(
            Write(run + QLatin1Char('/') + CopyName(QString::fromLatin1(c.what) + QStringLiteral(".txt")), c.text))
            << c.what;
    QFile large(run + QLatin1Char('/') + CopyName(QStringLiteral("larger than the bound.txt")));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly) && large.resize(SessionRecovery::kMostCopyBytes + 1));
    large.close();

    SessionRecovery::LeftCopies left(configuration.path());
    ASSERT_EQ(left.Copies().size(), std::size(cases) + 2);
    for (const SessionRecovery::LeftCopy& copy : left.Copies()) {
        SCOPED_TRACE(copy.name.toStdString());
        QString refusal;
        const bool read = left.Read(copy, refusal).has_value();
        EXPECT_EQ(left.Check(copy), refusal);
        const auto known = std::find_if(std::begin(cases), std::end(cases),
                                        [&](const auto& c) { return copy.name == QString::fromLatin1(c.what); });
        if (known != std::end(cases)) {
            EXPECT_EQ(read, known->opens);
        }
    }
}

// Refused copies that the user sets aside stay on the disk, and no later start
// checks or names them; a copy refused later is named, and the names of copies
// gone since leave the list when it is next written. Nothing is written
// through a link in the list's place.
TEST(SessionRecoveryTest, RefusedCopiesSetAsideStayAndAreNotNamedAgain)
{
    QTemporaryDir configuration;
    QTemporaryDir outside;
    const QString run = EndedRun(configuration.path(), {kPlain});
    ASSERT_FALSE(run.isEmpty());
    const auto copy = [&](const char* name) { return run + QLatin1Char('/') + CopyName(QLatin1String(name)); };
    ASSERT_TRUE(Write(copy("latin1.txt"), "caf\xe9"));
    ASSERT_TRUE(Write(copy("cut.txt"), "caf\xc3"));
    const QString notAsked = SessionRecovery::NotAskedFile(configuration.path());
    const QString runName = QFileInfo(run).fileName() + QLatin1Char('/');
    const QString kNoUtf8 = QStringLiteral("it is no UTF-8 text");
    {
        SessionRecovery::LeftCopies left(configuration.path());
        const SessionRecovery::RecoveryOffer offer(configuration.path(), left);
        EXPECT_EQ(SortedNames(offer.Openable()), QStringList{kPlain.DisplayName});
        EXPECT_EQ(SortedNames(offer.Refused()), QStringList({"cut", "latin1"}));
        EXPECT_EQ(offer.Refusals(), QStringList({Refused(QStringLiteral("cut"), kNoUtf8, copy("cut.txt")),
                                                 Refused(QStringLiteral("latin1"), kNoUtf8, copy("latin1.txt"))}))
            << "the document and the reason first, then the file in the recovery folder, which the box names once";
        ASSERT_EQ(offer.StopAsking(), QString());
    }
    struct stat listMode {};
    ASSERT_EQ(::stat(QFile::encodeName(notAsked).constData(), &listMode), 0);
    EXPECT_EQ(listMode.st_mode & 0777, 0600u) << "the list is the user's own";
    {
        SessionRecovery::LeftCopies left(configuration.path());
        const SessionRecovery::RecoveryOffer offer(configuration.path(), left);
        EXPECT_EQ(SortedNames(offer.Openable()), QStringList{kPlain.DisplayName}) << "the offer itself stays";
        EXPECT_TRUE(offer.Refused().isEmpty()) << offer.Refusals().join(u'|').toStdString();
    }
    EXPECT_TRUE(QFile::exists(copy("latin1.txt")) && QFile::exists(copy("cut.txt")));

    ASSERT_TRUE(QFile::remove(copy("cut.txt")));
    ASSERT_TRUE(Write(copy("later.txt"), "\xff"));
    {
        SessionRecovery::LeftCopies left(configuration.path());
        const SessionRecovery::RecoveryOffer offer(configuration.path(), left);
        EXPECT_EQ(SortedNames(offer.Refused()), QStringList{"later"});
        ASSERT_EQ(offer.StopAsking(), QString());
    }
    QFile list(notAsked);
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    QStringList listed = QString::fromUtf8(list.readAll()).split(u'\n', Qt::SkipEmptyParts);
    listed.sort();
    EXPECT_EQ(listed, QStringList({runName + CopyName(QStringLiteral("later.txt")),
                                   runName + CopyName(QStringLiteral("latin1.txt"))}));

    const QString target = outside.filePath(QStringLiteral("target"));
    ASSERT_TRUE(Write(target, "theirs"));
    ASSERT_TRUE(QFile::remove(notAsked) && QFile::link(target, notAsked));
    ASSERT_TRUE(Write(copy("another.txt"), "\xff"));
    SessionRecovery::LeftCopies left(configuration.path());
    const SessionRecovery::RecoveryOffer offer(configuration.path(), left);
    EXPECT_EQ(SortedNames(offer.Refused()), QStringList({"another", "later", "latin1"}))
        << "a list behind a link is not read";
    EXPECT_EQ(offer.StopAsking(), notAsked + QStringLiteral(" is not written: it is no file of its own"));
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("theirs"));
}

namespace {
// What Qt says meanwhile, on its own, instead of the program.
QStringList g_qtMessages;
} // namespace

// A line of the list of copies set aside that holds a NUL byte names no file:
// the start leaves such lines out and says so once in its own words, however
// many there are, and the list written next holds none of them.
TEST(SessionRecoveryTest, ListedNamesHoldingANulByteAreLeftOutAndSaidOnce)
{
    constexpr int kBroken = 300;
    QTemporaryDir configuration;
    const QString run = EndedRun(configuration.path(), {kPlain});
    ASSERT_FALSE(run.isEmpty());
    const QString runName = QFileInfo(run).fileName() + QLatin1Char('/');
    ASSERT_TRUE(Write(run + QLatin1Char('/') + CopyName(QStringLiteral("latin1.txt")), "caf\xe9"));
    ASSERT_TRUE(Write(run + QLatin1Char('/') + CopyName(QStringLiteral("cut.txt")), "caf\xc3"));
    const QString setAside = runName + CopyName(QStringLiteral("latin1.txt"));
    QByteArray list = setAside.toUtf8() + '\n';
    for (int line = 0; line < kBroken; ++line)
        list += runName.toUtf8() + QByteArray("a\0b", 3) + QByteArray::number(line) + '\n';
    const QString notAsked = SessionRecovery::NotAskedFile(configuration.path());
    ASSERT_TRUE(Write(notAsked, list));

    g_qtMessages.clear();
    const QtMessageHandler former = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { g_qtMessages.append(message); });
    {
        SessionRecovery::LeftCopies left(configuration.path());
        const SessionRecovery::RecoveryOffer offer(configuration.path(), left);
        EXPECT_EQ(SortedNames(offer.Refused()), QStringList{"cut"}) << "the good line still sets its copy aside";
        EXPECT_EQ(
            offer.NotAskedLeftOut(),
            notAsked +
                QStringLiteral(": %1 of its lines hold a NUL byte and name no copy; they are left out").arg(kBroken));
        EXPECT_EQ(offer.StopAsking(), QString());
    }
    qInstallMessageHandler(former);
    EXPECT_EQ(g_qtMessages.size(), 0) << "the first: " << g_qtMessages.value(0).toStdString();

    QFile written(notAsked);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QStringList names = QString::fromUtf8(written.readAll()).split(u'\n', Qt::SkipEmptyParts);
    names.sort();
    EXPECT_EQ(names, QStringList({runName + CopyName(QStringLiteral("cut.txt")), setAside}));
}
