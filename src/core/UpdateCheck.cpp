#include "UpdateCheck.h"

#include "GeneralUtilities.h"
#include "HttpGet.h"
#include "clsGlobalObjects.h"

#include <QStringList>
#include <QSysInfo>
#include <QTimer>

#include <cmath>

namespace mdlUpdChk {
namespace {
constexpr int32_t kDefaultTimeLimitMs = 5000;

// The number at the start of the text after leading blanks, 0 when there is none.
int64_t LeadingNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    int64_t value = 0;
    for (QChar c : trimmed) {
        if (!c.isDigit() || c.unicode() > '9')
            break;
        // A version piece longer than any real one is held at the limit, never overflowing.
        value = qMin<int64_t>(value * 10 + (c.unicode() - '0'), int64_t(1) << 40);
    }
    return value;
}

// The time limit in milliseconds: the number at the start of the text, rounded half to even.
int32_t TimeLimitFrom(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    while (end < trimmed.size() &&
           (trimmed[end].isDigit() || trimmed[end] == QLatin1Char('.') ||
            (end == 0 && (trimmed[end] == QLatin1Char('-') || trimmed[end] == QLatin1Char('+')))))
        ++end;
    bool ok = false;
    const double value = trimmed.left(end).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return 0;
    return int32_t(std::nearbyint(qBound(0.0, value, double(INT32_MAX))));
}
} // namespace

PackageVersion PackageVersion::Parse(const QString& text)
{
    const QStringList pieces = text.split(QLatin1Char('.'));
    PackageVersion version;
    version.major = LeadingNumber(pieces.value(0));
    version.minor = LeadingNumber(pieces.value(1));
    version.revision = LeadingNumber(pieces.value(2));
    return version;
}

bool PackageVersion::IsNewerThan(const PackageVersion& installed) const
{
    if (major != installed.major)
        return major > installed.major;
    if (minor != installed.minor)
        return minor > installed.minor;
    return revision > installed.revision;
}

pugi::xml_node FindInstalledPackage(const pugi::xml_node& settingsDocument, const QString& uuid)
{
    const QByteArray wanted = uuid.toUtf8();
    for (pugi::xml_node package : settingsDocument.child("Quorvel").child("packages").children("Package"))
        if (wanted == package.attribute("UUID").value())
            return package;
    return {};
}

pugi::xml_node ServerSettings(const pugi::xml_node& settingsDocument)
{
    return settingsDocument.child("Quorvel").child("packmansettings").child("Server");
}

QString AttributeOr(const pugi::xml_node& node, const char* name, const QString& fallback)
{
    const pugi::xml_attribute attribute = node.attribute(name);
    return attribute ? QString::fromUtf8(attribute.value()) : fallback;
}

UpdateCheck::UpdateCheck(QObject* parent) : QObject(parent), m_get(new HttpGet(this))
{
    connect(m_get, &HttpGet::Finished, this, &UpdateCheck::OnListFetched);
}

UpdateCheck::~UpdateCheck() = default;

void UpdateCheck::CheckForUpdates(const pugi::xml_node& settingsDocument)
{
    const pugi::xml_node server = ServerSettings(settingsDocument);
    if (AttributeOr(server, "Disable", {}) == QStringLiteral("true") ||
        AttributeOr(server, "DisableCoreUpdate", {}) == QStringLiteral("true")) {
        // Queued, so that the caller has connected to the result whatever it does first.
        QTimer::singleShot(0, this, [this] { emit Finished(NoNewerVersion, {}); });
        return;
    }
    const QString www = AttributeOr(server, "WWW", {});
    if (www.isEmpty()) {
        QTimer::singleShot(0, this, [this] { emit Finished(CheckFailed, {}); });
        return;
    }
    const pugi::xml_attribute timeout = server.attribute("Timeout");
    const pugi::xml_node installed = FindInstalledPackage(settingsDocument, kCorePackageUUID);
    m_hasInstalledVersion = installed && installed.attribute("Ver");
    m_installedVersion = AttributeOr(installed, "Ver", {});

    HttpGet::Request request;
    request.server = www;
    request.host = AttributeOr(server, "Host", {});
    request.path = AttributeOr(server, "XML", kDefaultXML);
    request.userAgentLine = QStringLiteral("User-Agent: Quorvel Core/") +
                            clsGlobalObjects::FormattedApplicationVersion() + QLatin1Char(' ') +
                            QSysInfo::machineHostName() + QLatin1Char(' ') + mdlGeneral::GetOSVersionText();
    request.maxBytes = kMaxListBytes;
    request.deadlineMs = kListDeadlineMs;
    request.timeLimitMs = timeout ? TimeLimitFrom(QString::fromUtf8(timeout.value())) : kDefaultTimeLimitMs;
    m_get->Start(request);
}

void UpdateCheck::OnListFetched()
{
    if (m_get->Failed()) {
        emit Finished(m_get->Refused() ? ListUnreadable : CheckFailed, {});
        return;
    }
    pugi::xml_document list;
    const QByteArray& body = m_get->Body();
    if (!list.load_buffer(body.constData(), size_t(body.size()))) {
        emit Finished(ListUnreadable, {});
        return;
    }
    const QByteArray core = kCorePackageUUID.toUtf8();
    pugi::xml_node listed;
    for (pugi::xml_node file : list.child("Quorvel").child("quorvelupdatelist").children("File"))
        if (core == file.attribute("UUID").value()) {
            listed = file;
            break;
        }
    if (!listed) {
        emit Finished(CheckFailed, {});
        return;
    }
    const QString listedVersion = AttributeOr(listed, "Ver", {});
    const bool newer = listed.attribute("Ver") && m_hasInstalledVersion &&
                       PackageVersion::Parse(listedVersion).IsNewerThan(PackageVersion::Parse(m_installedVersion));
    emit Finished(newer ? NewerVersion : NoNewerVersion, newer ? listedVersion : QString());
}

} // namespace mdlUpdChk
