#include "DisplayEnvironment.h"

#include "DisplayProbes.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QList>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace platform {
namespace {

// Whether Qt finds a platform plugin whose file name begins so ("libqxcb").
bool PluginInstalled(const QString& fileStart)
{
    QStringList folders;
    if (const QString chosen = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !chosen.isEmpty())
        folders.append(chosen);
    for (const QString& path : QCoreApplication::libraryPaths())
        folders.append(path + QStringLiteral("/platforms"));
    for (const QString& folder : std::as_const(folders))
        if (!QDir(folder).entryList({fileStart + QStringLiteral("*.so")}, QDir::Files).isEmpty())
            return true;
    return false;
}

// A kind of display a platform plugin connects to, and where the environment names it.
struct DisplayKind {
    const char* variable;
    const char* pluginFileStart;
};
constexpr DisplayKind kX11{"DISPLAY", "libqxcb"};
constexpr DisplayKind kWayland{"WAYLAND_DISPLAY", "libqwayland"};

// The display a platform of QT_QPA_PLATFORM shows on ("xcb", "wayland-egl",
// each maybe with options after ':'); null for one that needs none.
const DisplayKind* DisplayOf(const QByteArray& platform)
{
    const qsizetype options = platform.indexOf(':');
    const QByteArray name = options < 0 ? platform : platform.left(options);
    if (name == "xcb")
        return &kX11;
    if (name.startsWith("wayland"))
        return &kWayland;
    return nullptr;
}

enum class Verdict { Usable, Unnamed, Refused, Silent, WithoutPlugin };

// The displays of both kinds, each asked when wanted and named, at once and within one bound.
class Verdicts {
public:
    Verdicts(bool x11Wanted, bool waylandWanted)
    {
        const QByteArray x11 = qgetenv(kX11.variable);
        const QByteArray wayland = qgetenv(kWayland.variable);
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
            return PluginInstalled(QLatin1String(kind.pluginFileStart)) ? Verdict::Usable : Verdict::WithoutPlugin;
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
        const QString named = QStringLiteral("%1 (%2)").arg(variable, QString::fromLocal8Bit(qgetenv(kind.variable)));
        switch (verdict) {
        case Verdict::Usable:
            return;
        case Verdict::Unnamed:
            m_unnamed.append(variable);
            return;
        case Verdict::Refused:
            m_refused.append(named);
            return;
        case Verdict::Silent:
            m_silent.append(named);
            return;
        case Verdict::WithoutPlugin:
            m_unplugged.append(named);
            return;
        }
    }

    QString Text() const
    {
        const auto separator = QStringLiteral(" and ");
        QStringList clauses;
        if (!m_refused.isEmpty())
            clauses.append(QStringLiteral("the display named by %1 cannot be reached").arg(m_refused.join(separator)));
        if (!m_silent.isEmpty())
            clauses.append(QStringLiteral("the display named by %1 did not answer within %2 s")
                               .arg(m_silent.join(separator))
                               .arg(kDisplayAnswerMs / 1000));
        if (!m_unplugged.isEmpty())
            clauses.append(QStringLiteral("no platform plugin is installed for the display named by %1")
                               .arg(m_unplugged.join(separator)));
        if (!m_unnamed.isEmpty())
            clauses.append(QStringLiteral("the environment names none (%1)").arg(m_unnamed.join(separator)));
        return clauses.join(separator);
    }

private:
    QStringList m_refused;
    QStringList m_silent;
    QStringList m_unplugged;
    QStringList m_unnamed;
};

// The platforms the user chose, in the order Qt tries them: the first that
// needs no display or whose display can be used is taken.
DisplayOffer ChosenPlatformOffer(const QByteArray& chosen)
{
    QList<QByteArray> platforms = chosen.split(';');
    platforms.removeAll(QByteArray());
    bool x11Wanted = false;
    bool waylandWanted = false;
    for (const QByteArray& platform : std::as_const(platforms)) {
        x11Wanted |= DisplayOf(platform) == &kX11;
        waylandWanted |= DisplayOf(platform) == &kWayland;
    }
    const Verdicts verdicts(x11Wanted, waylandWanted);
    Refusals refusals;
    for (const QByteArray& platform : std::as_const(platforms)) {
        const DisplayKind* display = DisplayOf(platform);
        const Verdict verdict = display ? verdicts.Of(*display) : Verdict::Usable;
        if (verdict == Verdict::Usable)
            return {DisplayOffer::Reachable, platform, {}};
        refusals.Add(*display, verdict);
    }
    return {DisplayOffer::Unreachable, {}, refusals.Text()};
}

} // namespace

DisplayOffer OfferedDisplay()
{
    if (const QByteArray chosen = qgetenv("QT_QPA_PLATFORM"); !chosen.isEmpty())
        return ChosenPlatformOffer(chosen);
    const bool x11Named = !qEnvironmentVariableIsEmpty(kX11.variable);
    const bool waylandNamed = !qEnvironmentVariableIsEmpty(kWayland.variable);
    if (!x11Named && !waylandNamed)
        return {DisplayOffer::NoneNamed, {}, {}};

    const Verdicts verdicts(x11Named, waylandNamed);
    const bool xUsable = verdicts.Of(kX11) == Verdict::Usable;
    const bool waylandUsable = verdicts.Of(kWayland) == Verdict::Usable;
    // Qt's own choice starts when both can; otherwise it is told the one that can.
    if (waylandUsable && xUsable)
        return {DisplayOffer::Reachable, {}, {}};
    if (waylandUsable)
        return {DisplayOffer::Reachable, "wayland", {}};
    if (xUsable)
        return {DisplayOffer::Reachable, "xcb", {}};
    Refusals refusals;
    if (x11Named)
        refusals.Add(kX11, verdicts.Of(kX11));
    if (waylandNamed)
        refusals.Add(kWayland, verdicts.Of(kWayland));
    return {DisplayOffer::Unreachable, {}, refusals.Text()};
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
