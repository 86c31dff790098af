#include "DisplayEnvironment.h"

#include "DisplayProbes.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPluginLoader>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace platform {
namespace {

// The names of the platforms whose plugins Qt finds, in lower case (Qt takes
// a name in any case), read from the plugins' metadata without loading them.
const QStringList& InstalledPlatforms()
{
    static const QStringList names = [] {
        QStringList folders;
        if (const QString chosen = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !chosen.isEmpty())
            folders.append(chosen);
        for (const QString& path : QCoreApplication::libraryPaths())
            folders.append(path + QStringLiteral("/platforms"));
        QStringList found;
        for (const QString& folder : std::as_const(folders)) {
            const QDir plugins(folder);
            for (const QString& file : plugins.entryList({QStringLiteral("*.so")}, QDir::Files)) {
                const QJsonObject metaData =
                    QPluginLoader(plugins.filePath(file)).metaData().value(QLatin1String("MetaData")).toObject();
                for (const QJsonValue key : metaData.value(QLatin1String("Keys")).toArray())
                    found.append(key.toString().toLower());
            }
        }
        return found;
    }();
    return names;
}

// The platform's name without the options that may follow ':'.
QByteArray PlatformName(const QByteArray& platform)
{
    const qsizetype options = platform.indexOf(':');
    return options < 0 ? platform : platform.left(options);
}

bool PlatformInstalled(const QByteArray& platform)
{
    return InstalledPlatforms().contains(QString::fromLatin1(PlatformName(platform)).toLower());
}

// A kind of display a platform plugin connects to, where the environment
// names it, and the platform that connects to it when Qt chooses.
struct DisplayKind {
    const char* variable;
    const char* platform;
};
constexpr DisplayKind kX11{"DISPLAY", "xcb"};
constexpr DisplayKind kWayland{"WAYLAND_DISPLAY", "wayland"};

// The display a platform of QT_QPA_PLATFORM shows on ("xcb", "wayland-egl",
// each maybe with options after ':'); null for one that needs none.
const DisplayKind* DisplayOf(const QByteArray& platform)
{
    const QByteArray name = PlatformName(platform);
    if (name == "xcb")
        return &kX11;
    if (name.startsWith("wayland"))
        return &kWayland;
    return nullptr;
}

// The variable and the display it names: "DISPLAY (:0)".
QString Named(const DisplayKind& kind)
{
    return QStringLiteral("%1 (%2)").arg(QLatin1String(kind.variable), QString::fromLocal8Bit(qgetenv(kind.variable)));
}

QString DisplayClause(const QString& named) { return QStringLiteral("the display named by ") + named; }

// What a chosen platform shows on, for the messages about it.
QString ShownOn(const QByteArray& platform)
{
    if (const DisplayKind* kind = DisplayOf(platform))
        return DisplayClause(Named(*kind));
    return QStringLiteral("the platform named by QT_QPA_PLATFORM (%1)").arg(QString::fromLocal8Bit(platform));
}

enum class Verdict { Usable, Unnamed, Refused, Silent, WithoutPlugin };

// Whether a named display is asked for a round trip, or judged by its name
// and its plugin alone.
enum class Asking { Ask, NameOnly };

// The displays of both kinds, each asked when wanted and named, at once and within one bound.
class Verdicts {
public:
    Verdicts(bool x11Wanted, bool waylandWanted, Asking asking)
    {
        const QByteArray x11 = qgetenv(kX11.variable);
        const QByteArray wayland = qgetenv(kWayland.variable);
        if (asking == Asking::NameOnly) {
            if (x11Wanted && !x11.isEmpty())
                m_x11 = Judged(DisplayReply::Answered, kX11);
            if (waylandWanted && !wayland.isEmpty())
                m_wayland = Judged(DisplayReply::Answered, kWayland);
            return;
        }
        const QDeadlineTimer deadline(kDisplayAnswerMs);
        std::optional<XServerProbe> xProbe;
        if (x11Wanted && !x11.isEmpty())
            xProbe.emplace(x11);
        if (waylandWanted && !wayland.isEmpty())
            m_wayland = Judged(CompositorReply(wayland, deadline), kWayland);
        if (xProbe)
            m_x11 = Judged(xProbe->Reply(deadline), kX11);
    }

    Verdict Of(const DisplayKind& kind) const { return &kind == &kX11 ? m_x11 : m_wayland; }

private:
    // A server that answers is of no use to a program without its plugin.
    static Verdict Judged(DisplayReply reply, const DisplayKind& kind)
    {
        switch (reply) {
        case DisplayReply::Answered:
            return PlatformInstalled(kind.platform) ? Verdict::Usable : Verdict::WithoutPlugin;
        case DisplayReply::Refused:
            return Verdict::Refused;
        case DisplayReply::Silent:
            return Verdict::Silent;
        }
        return Verdict::Refused;
    }

    Verdict m_x11 = Verdict::Unnamed;
    Verdict m_wayland = Verdict::Unnamed;
};

// Why the displays cannot be used, for the message.
class Refusals {
public:
    void Add(const DisplayKind& kind, Verdict verdict)
    {
        const QString variable = QLatin1String(kind.variable);
        switch (verdict) {
        case Verdict::Usable:
            return;
        case Verdict::Unnamed:
            m_unnamed.append(variable);
            return;
        case Verdict::Refused:
            m_refused.append(Named(kind));
            return;
        case Verdict::Silent:
            m_silent.append(Named(kind));
            return;
        case Verdict::WithoutPlugin:
            m_unplugged.append(Named(kind));
            return;
        }
    }

    // A platform of QT_QPA_PLATFORM that shows on no display and whose plugin Qt does not find.
    void AddUnknown(const QByteArray& platform) { m_unknown.append(QString::fromLocal8Bit(PlatformName(platform))); }

    QString Text() const
    {
        const auto separator = QStringLiteral(" and ");
        QStringList clauses;
        if (!m_refused.isEmpty())
            clauses.append(DisplayClause(m_refused.join(separator)) + QStringLiteral(" cannot be reached"));
        if (!m_silent.isEmpty())
            clauses.append(DisplayClause(m_silent.join(separator)) +
                           QStringLiteral(" did not answer within %1 s").arg(kDisplayAnswerMs / 1000));
        if (!m_unplugged.isEmpty())
            clauses.append(QStringLiteral("no platform plugin is installed for ") +
                           DisplayClause(m_unplugged.join(separator)));
        if (!m_unknown.isEmpty())
            clauses.append(QStringLiteral("no platform plugin named %1 is installed (QT_QPA_PLATFORM)")
                               .arg(m_unknown.join(separator)));
        if (!m_unnamed.isEmpty())
            clauses.append(QStringLiteral("the environment names none (%1)").arg(m_unnamed.join(separator)));
        return clauses.join(separator);
    }

private:
    QStringList m_refused;
    QStringList m_silent;
    QStringList m_unplugged;
    QStringList m_unknown;
    QStringList m_unnamed;
};

// The platforms the user chose, in the order Qt tries them: the first whose
// plugin is installed and that needs no display, or whose display can be
// used, is taken.
DisplayOffer ChosenPlatformOffer(const QByteArray& chosen, Asking asking)
{
    QList<QByteArray> platforms = chosen.split(';');
    platforms.removeAll(QByteArray());
    bool x11Wanted = false;
    bool waylandWanted = false;
    for (const QByteArray& platform : std::as_const(platforms)) {
        x11Wanted |= DisplayOf(platform) == &kX11;
        waylandWanted |= DisplayOf(platform) == &kWayland;
    }
    const Verdicts verdicts(x11Wanted, waylandWanted, asking);
    Refusals refusals;
    for (const QByteArray& platform : std::as_const(platforms)) {
        const DisplayKind* display = DisplayOf(platform);
        if (!display && !PlatformInstalled(platform)) {
            refusals.AddUnknown(platform);
            continue;
        }
        const Verdict verdict = display ? verdicts.Of(*display) : Verdict::Usable;
        if (verdict == Verdict::Usable)
            return {DisplayOffer::Reachable, platform, {}, ShownOn(platform)};
        refusals.Add(*display, verdict);
    }
    return {DisplayOffer::Unreachable, {}, refusals.Text(), {}};
}

DisplayOffer Offer(Asking asking)
{
    if (const QByteArray chosen = qgetenv("QT_QPA_PLATFORM"); !chosen.isEmpty())
        return ChosenPlatformOffer(chosen, asking);
    const bool x11Named = !qEnvironmentVariableIsEmpty(kX11.variable);
    const bool waylandNamed = !qEnvironmentVariableIsEmpty(kWayland.variable);
    if (!x11Named && !waylandNamed)
        return {DisplayOffer::NoneNamed, {}, {}, {}};

    const Verdicts verdicts(x11Named, waylandNamed, asking);
    const bool xUsable = verdicts.Of(kX11) == Verdict::Usable;
    const bool waylandUsable = verdicts.Of(kWayland) == Verdict::Usable;
    // Qt's own choice starts when both can; otherwise it is told the one that can.
    if (waylandUsable && xUsable)
        return {DisplayOffer::Reachable, {}, {}, DisplayClause(Named(kWayland) + QStringLiteral(" or ") + Named(kX11))};
    if (waylandUsable)
        return {DisplayOffer::Reachable, kWayland.platform, {}, DisplayClause(Named(kWayland))};
    if (xUsable)
        return {DisplayOffer::Reachable, kX11.platform, {}, DisplayClause(Named(kX11))};
    Refusals refusals;
    if (x11Named)
        refusals.Add(kX11, verdicts.Of(kX11));
    if (waylandNamed)
        refusals.Add(kWayland, verdicts.Of(kWayland));
    return {DisplayOffer::Unreachable, {}, refusals.Text(), {}};
}

} // namespace

DisplayOffer OfferedDisplay() { return Offer(Asking::Ask); }

DisplayOffer NamedDisplay() { return Offer(Asking::NameOnly); }

QString DisplayOffer::Missing() const
{
    return state == NoneNamed ? QStringLiteral("the environment names none (DISPLAY)") : problem;
}

bool DrawsNowhere(const QString& platform)
{
    const QString name = platform.section(QLatin1Char(':'), 0, 0);
    return name == QLatin1String("offscreen") || name == QLatin1String("minimal");
}

PlatformArguments::PlatformArguments(int argc, char** argv, const QByteArray& platform)
    : m_platform(platform),
      m_values(argv, argv + argc)
{
    static char platformSwitch[] = "-platform";
    if (!m_platform.isEmpty())
        m_values.insert(m_values.begin() + (argc > 0 ? 1 : 0), {platformSwitch, m_platform.data()});
    m_count = int(m_values.size());
    m_values.push_back(nullptr);
}

} // namespace platform
