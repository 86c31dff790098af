#include "core/UpdateCheck.h"
#include "HttpResponder.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

using mdlUpdChk::PackageVersion;

namespace {
const char* const kCore = "FF30567435F2B180E4C2447618000000";

QByteArray ListWithCore(const char* version)
{
    return QByteArray("<Quorvel><quorvelupdatelist><File UUID=\"0001\" Ver=\"9.9\"/><File UUID=\"") + kCore +
           "\" Ver=\"" + version + "\" Dest=\"Core\\Quorvel\"/></quorvelupdatelist></Quorvel>";
}

struct Outcome {
    int32_t result = -1;
    QString version;
};

// Runs the check against the settings text; the event loop runs until it finished.
Outcome Check(const QString& settingsText)
{
    pugi::xml_document settings;
    const QByteArray bytes = settingsText.toUtf8();
    EXPECT_TRUE(settings.load_buffer(bytes.constData(), size_t(bytes.size())));
    mdlUpdChk::UpdateCheck check;
    Outcome outcome;
    QEventLoop loop;
    QObject::connect(&check, &mdlUpdChk::UpdateCheck::Finished, &loop, [&](int32_t result, const QString& version) {
        outcome = {result, version};
        loop.quit();
    });
    check.CheckForUpdates(settings);
    // The check ends by itself within its limits; this only keeps a broken check from hanging the suite.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    return outcome;
}

QString Settings(const QString& server, const char* installed, const QString& extra = {})
{
    QString packages = installed ? QStringLiteral("<Package UUID=\"%1\" Ver=\"%2\"/>")
                                       .arg(QString::fromLatin1(kCore), QString::fromLatin1(installed))
                                 : QString();
    return QStringLiteral(
               "<Quorvel><packages>%1</packages><packmansettings><Server WWW=\"%2\" Host=\"norvale.example\" "
               "XML=\"up date.xml\" %3/></packmansettings></Quorvel>")
        .arg(packages, server, extra);
}
} // namespace

TEST(PackageVersionTest, VersionsCompareByTheirNumbers)
{
    struct Case {
        const char* listed;
        const char* installed;
        bool newer;
    };
    const Case cases[] = {
        {"1.2.10", "1.2.3", true}, {"1.71.0", "1.70.9", true},  {"2.0", "1.99.99", true},
        {"1.70", "1.70.0", false}, {"1.70.2", "1.70.1", true},  {"1.2.3", "1.2.3", false},
        {"1.2.3", "1.3", false},   {"1.0.1", "", true},         {"0.0.0", "", false},
        {" 3x.1", "2.9", true},    {"1.2.3.9", "1.2.3", false}, {"99999999999999999999.0", "1.0", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PackageVersion::Parse(QString::fromLatin1(c.listed))
                      .IsNewerThan(PackageVersion::Parse(QString::fromLatin1(c.installed))),
                  c.newer)
            << c.listed << " against " << c.installed;
}

TEST(UpdateCheckTest, ANewerCoreVersionIsFoundAndTheListIsAskedForByPathAndHost)
{
    HttpResponder server;
    server.Serve(QStringLiteral("/up%20date.xml"), ListWithCore("1.71.0"));
    const Outcome outcome = Check(Settings(server.Server(), "1.70.9"));
    EXPECT_EQ(outcome.result, mdlUpdChk::NewerVersion);
    EXPECT_EQ(outcome.version, QStringLiteral("1.71.0"));
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_TRUE(server.requests.front().contains("\r\nHost: norvale.example\r\n"));
    EXPECT_TRUE(server.requests.front().contains("\r\nUser-Agent: Quorvel Core/"));
}

TEST(UpdateCheckTest, TheResultFollowsTheListAndTheInstalledPackage)
{
    struct Case {
        const char* name;
        HttpResponder::Reply reply;
        const char* installed;
        int32_t result;
    };
    const Case cases[] = {
        {"same version", {200, ListWithCore("1.70")}, "1.70.0", mdlUpdChk::NoNewerVersion},
        {"no core installed", {200, ListWithCore("2.0")}, nullptr, mdlUpdChk::NoNewerVersion},
        {"no core listed", {200, "<Quorvel><quorvelupdatelist/></Quorvel>"}, "1.0", mdlUpdChk::CheckFailed},
        {"damaged list", {200, "<Quorvel><quorvelupdatelist>"}, "1.0", mdlUpdChk::ListUnreadable},
        {"missing list", {404, "gone"}, "1.0", mdlUpdChk::ListUnreadable},
        {"cut short", {200, "<Quorvel>", HttpResponder::Behaviour::Truncated, 500}, "1.0", mdlUpdChk::CheckFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpResponder server;
        server.Serve(QStringLiteral("/up%20date.xml"), c.reply);
        EXPECT_EQ(Check(Settings(server.Server(), c.installed)).result, c.result);
    }
}

TEST(UpdateCheckTest, OnlyTheExactWordTrueSwitchesTheCheckOff)
{
    struct Case {
        const char* attribute;
        bool asks;
    };
    const Case cases[] = {{"Disable=\"true\"", false},
                          {"DisableCoreUpdate=\"true\"", false},
                          {"Disable=\"True\"", true},
                          {"DisableCoreUpdate=\"TRUE\"", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute);
        HttpResponder server;
        server.Serve(QStringLiteral("/up%20date.xml"), ListWithCore("5.0"));
        const Outcome outcome = Check(Settings(server.Server(), "1.0", QString::fromLatin1(c.attribute)));
        EXPECT_EQ(server.requests.size(), c.asks ? 1 : 0);
        EXPECT_EQ(outcome.result, c.asks ? mdlUpdChk::NewerVersion : mdlUpdChk::NoNewerVersion);
    }
}

TEST(UpdateCheckTest, AServerThatIsDownOrSilentEndsTheCheckWithoutAResult)
{
    HttpResponder silent;
    silent.Serve(QStringLiteral("/up%20date.xml"), {200, {}, HttpResponder::Behaviour::Silent});
    const std::pair<QString, QString> cases[] = {{ClosedServer(), QStringLiteral("Timeout=\"200\"")},
                                                 {silent.Server(), QStringLiteral("Timeout=\"200\"")},
                                                 {silent.Server(), QStringLiteral("Timeout=\"0\"")},
                                                 {silent.Server(), QStringLiteral("Timeout=\"-5\"")}};
    for (const auto& [server, timeout] : cases) {
        SCOPED_TRACE((server + QLatin1Char(' ') + timeout).toStdString());
        EXPECT_EQ(Check(Settings(server, "1.0", timeout)).result, mdlUpdChk::CheckFailed);
    }
}

TEST(UpdateCheckTest, TheCheckReturnsBeforeTheListArrives)
{
    HttpResponder silent;
    silent.Serve(QStringLiteral("/up%20date.xml"), {200, {}, HttpResponder::Behaviour::Silent});
    pugi::xml_document settings;
    const QByteArray bytes = Settings(silent.Server(), "1.0").toUtf8();
    ASSERT_TRUE(settings.load_buffer(bytes.constData(), size_t(bytes.size())));
    mdlUpdChk::UpdateCheck check;
    bool finished = false;
    QObject::connect(&check, &mdlUpdChk::UpdateCheck::Finished, [&] { finished = true; });
    check.CheckForUpdates(settings);
    EXPECT_FALSE(finished);
}
