#pragma once
// The start-up check for a newer core package on the update server, and the
// package versions and update-server settings that the updater shares with it.

#include <QObject>
#include <QString>

#include <pugixml.hpp>

#include <cstdint>

class HttpGet;

namespace mdlUpdChk {

// The core package's identifier.
inline const QString kCorePackageUUID = QStringLiteral("FF30567435F2B180E4C2447618000000");
// There is no built-in update server: an installation names its own in the
// WWW attribute of /Quorvel/packmansettings/Server. The list's path there when
// the settings give none:
inline const QString kDefaultXML = QStringLiteral("qvupdate.xml");
// The largest update list taken from the server, and the time its whole transfer may take.
inline constexpr qint64 kMaxListBytes = 4 * 1024 * 1024;
inline constexpr int32_t kListDeadlineMs = 60 * 1000;

// Major, minor and revision of a version text ("1.2.10"): each the number at
// the start of its piece, 0 when there is none; later pieces are ignored.
struct PackageVersion {
    int64_t major = 0;
    int64_t minor = 0;
    int64_t revision = 0;

    static PackageVersion Parse(const QString& text);
    bool IsNewerThan(const PackageVersion& installed) const;
};

// The installed-package entry /Quorvel/packages/Package whose UUID equals the
// identifier exactly; empty when there is none.
pugi::xml_node FindInstalledPackage(const pugi::xml_node& settingsDocument, const QString& uuid);

// The element /Quorvel/packmansettings/Server; empty when there is none.
pugi::xml_node ServerSettings(const pugi::xml_node& settingsDocument);
// An attribute's text, or the default when the attribute is missing.
QString AttributeOr(const pugi::xml_node& node, const char* name, const QString& fallback);

enum CheckResult : int32_t {
    // The list was not fetched or the check failed.
    CheckFailed = 0,
    // Switched off, or no newer core version listed.
    NoNewerVersion = 1,
    NewerVersion = 2,
    // The reply is not a readable update list.
    ListUnreadable = 3,
};

// Runs the check in the background: the start-up goes on while the list is
// fetched, and the check gives up within its time limit.
class UpdateCheck final : public QObject {
    Q_OBJECT
public:
    explicit UpdateCheck(QObject* parent = nullptr);
    ~UpdateCheck() override;

    // Reads what it needs of the settings document at once; Finished follows,
    // at once when the check is switched off or no server is configured.
    void CheckForUpdates(const pugi::xml_node& settingsDocument);

signals:
    // listedVersion holds the newer version's text for NewerVersion.
    void Finished(int32_t result, const QString& listedVersion);

private:
    void OnListFetched();

    HttpGet* m_get;
    QString m_installedVersion;
    bool m_hasInstalledVersion = false;
};

} // namespace mdlUpdChk
