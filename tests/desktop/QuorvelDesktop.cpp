#include "QuorvelDesktop.h"

#include "documents/FakeCollectionForm.h"
#include "documents/clsQuorvelCollection.h"
#include "support/NeedsXServer.h"
#include "support/ProgramProcess.h"
#include "support/Xdotool.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <csignal>

namespace {

constexpr int kPollMs = 10;
const QString kStandardError = QStringLiteral("standard-error.txt");

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QuorvelDesktop::QuorvelDesktop() = default;

QuorvelDesktop::~QuorvelDesktop()
{
    if (Running()) {
        m_program.kill();
        m_program.waitForFinished();
    }
}

QString QuorvelDesktop::NoXServer() const
{
    if (const std::string missing = qvtest::MissingXPrograms(); !missing.empty())
        return QStringLiteral("no X server can start: ") + QString::fromStdString(missing);
    if (m_desktop.Display().empty())
        return QStringLiteral("no private X server could be started");
    return {};
}

QString QuorvelDesktop::NotReady() const
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        return QStringLiteral("xdotool is missing (scripts/install-deps installs it)");
    return m_desktop.WindowManagerFailure();
}

bool QuorvelDesktop::WriteSettings(const QByteArray& branches)
{
    return qvtest::WriteProgramSettings(m_home, branches);
}

bool QuorvelDesktop::WriteCollection(const QString& path, const QString& script)
{
    FakeCollectionForm form;
    form.script = script;
    clsQuorvelCollection collection;
    collection.SetForm(&form);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(collection.GetSaveReadyData()) > 0;
}

QString QuorvelDesktop::CollectionScript(const QString& path)
{
    FakeCollectionForm form;
    clsQuorvelCollection collection;
    collection.SetForm(&form);
    QString description;
    int32_t code = 0;
    return collection.LoadCollectionFile(path, true, description, code) == clsQuorvelCollection::Loaded ? form.script
                                                                                                        : QString();
}

bool QuorvelDesktop::Start(const QStringList& arguments)
{
    return Launch(arguments) && Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), m_mainWindow},
                                        "the main window takes the keyboard");
}

bool QuorvelDesktop::Launch(const QStringList& arguments)
{
    // The main window names its document; the splash window, which stands in
    // front of it for a while after the start, has the program's name alone.
    return Run(arguments) && WaitForWindow(QStringLiteral("^Quorvel - "), m_mainWindow) &&
           WaitUntil([this] { return !Shows(qvtest::WholeTitle(QStringLiteral("Quorvel"))); },
                     "the splash window has gone");
}

// Qt's own dialogs, as on any desktop, whatever desktop the tests run under.
bool QuorvelDesktop::Run(const QStringList& arguments)
{
    QProcessEnvironment environment = qvtest::ProgramEnvironment(m_home);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(m_desktop.Display()));
    for (const char* variable : {"QT_QPA_PLATFORMTHEME", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION"})
        environment.remove(QString::fromLatin1(variable));
    environment.insert(m_variables);
    m_program.setProcessEnvironment(environment);
    m_program.setWorkingDirectory(m_home.path());
    m_program.setStandardOutputFile(QProcess::nullDevice());
    m_program.setStandardErrorFile(HomePath(kStandardError));
    m_program.start(QStringLiteral(QUORVEL_BINARY), arguments);
    return m_program.waitForStarted() || Fail("the program did not start");
}

bool QuorvelDesktop::WaitForWindow(const QString& pattern, QString& window)
{
    const qvtest::XdotoolOutcome found = qvtest::WaitForVisibleWindow(
        pattern, QString::fromStdString(m_desktop.Display()), m_program, QDeadlineTimer(kStepTimeoutMs));
    if (!found.done)
        return Fail("waiting for a window whose title matches " + pattern.toStdString() + ": " + found.error);
    window = QString::fromLatin1(found.output);
    return true;
}

bool QuorvelDesktop::WaitUntilGone(const QString& window)
{
    return WaitUntil([this, window] { return !m_desktop.Shows(window.toULong()); },
                     "window " + window.toStdString() + " has gone");
}

bool QuorvelDesktop::Answer(const QString& window, const QStringList& keys)
{
    return Keys(window, keys) && WaitUntilGone(window);
}

bool QuorvelDesktop::WaitUntil(const std::function<bool()>& condition, const std::string& what)
{
    const QDeadlineTimer deadline(kStepTimeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return Fail("waiting until " + what + ": it did not come in time");
        QThread::msleep(kPollMs);
    }
    return true;
}

bool QuorvelDesktop::Shows(const QString& pattern) const
{
    return qvtest::RunXdotool(
               {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), pattern},
               QString::fromStdString(m_desktop.Display()), m_program, QDeadlineTimer(kStepTimeoutMs))
        .done;
}

bool QuorvelDesktop::Keys(const QString& window, const QStringList& keys)
{
    return Xdotool(
        QStringList{QStringLiteral("windowactivate"), QStringLiteral("--sync"), window, QStringLiteral("key")} + keys,
        "pressing " + keys.join(u' ').toStdString());
}

// A program with nothing left to ask may end before xdotool itself has ended
// and been seen to end, the later the busier the machine.
bool QuorvelDesktop::KeysToEnd(const QString& window, const QStringList& keys)
{
    if (!Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window},
                 "window " + window.toStdString() + " takes the keyboard"))
        return false;
    const qvtest::XdotoolOutcome pressed =
        qvtest::RunXdotool(QStringList{QStringLiteral("key")} + keys, QString::fromStdString(m_desktop.Display()),
                           m_program, QDeadlineTimer(kStepTimeoutMs));
    return pressed.done || !Running() || Fail("pressing " + keys.join(u' ').toStdString() + ": " + pressed.error);
}

bool QuorvelDesktop::KeysAsTheyCome(const QStringList& keys)
{
    return Xdotool(QStringList{QStringLiteral("key")} + keys, "pressing " + keys.join(u' ').toStdString());
}

bool QuorvelDesktop::Type(const QString& window, const QString& text)
{
    return Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window, QStringLiteral("type"), text},
                   "typing " + text.toStdString());
}

// The place on the screen is reckoned as the window's picture was read. The
// server takes the pointer's move before the button, so the move is not
// waited for (xdotool would wait in vain when the pointer is there already).
bool QuorvelDesktop::Click(const QString& window, const QPoint& at)
{
    const QRect area = m_desktop.Area(window.toULong());
    if (!area.isValid())
        return Fail("clicking into window " + window.toStdString() + ": it has gone");
    return Xdotool(QStringList{QStringLiteral("windowactivate"), QStringLiteral("--sync"), window} +
                       ClickAt(area.topLeft() + at),
                   "clicking at " + std::to_string(at.x()) + "," + std::to_string(at.y()));
}

bool QuorvelDesktop::ClickToEnd(const QString& window, const QPoint& at)
{
    const QRect area = m_desktop.Area(window.toULong());
    if (!area.isValid())
        return Fail("clicking into window " + window.toStdString() + ": it has gone");
    if (!Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window},
                 "window " + window.toStdString() + " takes the pointer"))
        return false;
    const qvtest::XdotoolOutcome clicked =
        qvtest::RunXdotool(ClickAt(area.topLeft() + at), QString::fromStdString(m_desktop.Display()), m_program,
                           QDeadlineTimer(kStepTimeoutMs));
    return clicked.done || !Running() ||
           Fail("clicking at " + std::to_string(at.x()) + "," + std::to_string(at.y()) + ": " + clicked.error);
}

QStringList QuorvelDesktop::ClickAt(const QPoint& place)
{
    return {QStringLiteral("mousemove"), QString::number(place.x()), QString::number(place.y()),
            QStringLiteral("click"), QStringLiteral("1")};
}

bool QuorvelDesktop::Drag(const QString& window, const QPoint& from, const QPoint& to, const QString& modifier)
{
    // More than the distance at which a press becomes a drag after the first
    // step, and a pause at each, so that the drop follows moves the program saw.
    constexpr int kSteps = 6;
    const QRect area = m_desktop.Area(window.toULong());
    if (!area.isValid())
        return Fail("dragging in window " + window.toStdString() + ": it has gone");
    const auto place = [&](const QPoint& at) {
        const QPoint onScreen = area.topLeft() + at;
        return QStringList{QStringLiteral("mousemove"), QString::number(onScreen.x()), QString::number(onScreen.y()),
                           QStringLiteral("sleep"), QStringLiteral("0.1")};
    };
    QStringList arguments{QStringLiteral("windowactivate"), QStringLiteral("--sync"), window};
    arguments << place(from) << QStringLiteral("mousedown") << QStringLiteral("1");
    for (int step = 1; step <= kSteps; ++step) {
        arguments << place(from + (to - from) * step / kSteps);
        if (step == 1 && !modifier.isEmpty())
            arguments << QStringLiteral("keydown") << modifier;
    }
    arguments << QStringLiteral("mouseup") << QStringLiteral("1");
    if (!modifier.isEmpty())
        arguments << QStringLiteral("keyup") << modifier;
    return Xdotool(arguments, "dragging from " + std::to_string(from.x()) + "," + std::to_string(from.y()) + " to " +
                                  std::to_string(to.x()) + "," + std::to_string(to.y()));
}

bool QuorvelDesktop::KeysHolding(const QString& window, const QString& modifier, const QStringList& keys)
{
    return Xdotool(QStringList{QStringLiteral("windowactivate"), QStringLiteral("--sync"), window,
                               QStringLiteral("keydown"), modifier, QStringLiteral("key")} +
                       keys + QStringList{QStringLiteral("keyup"), modifier},
                   "pressing " + keys.join(u' ').toStdString() + " with " + modifier.toStdString() + " held");
}

QImage QuorvelDesktop::Picture(const QString& window) const
{
    return m_desktop.Picture(m_desktop.Area(window.toULong()));
}

QRect QuorvelDesktop::Frame(const QString& window) const { return m_desktop.Frame(window.toULong()); }

bool QuorvelDesktop::Close()
{
    // The window manager's key for the close of the active window.
    return KeysToEnd(m_mainWindow, {QStringLiteral("alt+F4")}) && WaitForEnd();
}

bool QuorvelDesktop::WaitForEnd()
{
    const QString display = QString::fromStdString(m_desktop.Display());
    const QDeadlineTimer deadline(kStepTimeoutMs);
    // A program that has ended already makes the wait return false at once.
    while (Running() && !m_program.waitForFinished(kPollMs)) {
        if (deadline.hasExpired())
            return Fail("waiting for the program to end: it did not end in time");
        const qvtest::XdotoolOutcome question =
            qvtest::RunXdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                qvtest::WholeTitle(QStringLiteral("Save Changes"))},
                               display, m_program, deadline);
        if (!question.done)
            continue;
        // The program may end, and the box go, between the search and the answer.
        const QString box = QString::fromLatin1(question.output.split('\n').constFirst());
        if ((!Keys(box, {QStringLiteral("alt+n")}) && Running() && m_desktop.Shows(box.toULong())) ||
            !WaitUntilGone(box))
            return false;
    }
    return true;
}

bool QuorvelDesktop::Signal(int signal)
{
    const qint64 processId = m_program.processId();
    if (signal != SIGKILL && !WaitUntil([processId, signal] { return qvtest::CatchesSignal(processId, signal); },
                                        "the program listens for signal " + std::to_string(signal)))
        return false;
    return ::kill(pid_t(processId), signal) == 0 || Fail("the signal could not be sent");
}

bool QuorvelDesktop::WaitUntilBusy(std::chrono::milliseconds span)
{
    return qvtest::WaitUntilBusy(m_program.processId(), span, std::chrono::milliseconds(kStepTimeoutMs)) ||
           Fail("waiting until the program is busy: it did not come in time");
}

void QuorvelDesktop::Burst(int signal, int count, std::chrono::microseconds spacing)
{
    qvtest::SendBurst(m_program.processId(), signal, count, spacing);
}

void QuorvelDesktop::Kill()
{
    m_program.kill();
    m_program.waitForFinished();
}

int QuorvelDesktop::ExitCode() const
{
    return !Running() && m_program.exitStatus() == QProcess::NormalExit ? m_program.exitCode() : -1;
}

int QuorvelDesktop::EndingSignal() const
{
    return !Running() && m_program.exitStatus() == QProcess::CrashExit ? m_program.exitCode() : 0;
}

QByteArray QuorvelDesktop::StandardError() const { return ReadFile(HomePath(kStandardError)); }

QString QuorvelDesktop::PanelLog() const { return QString::fromUtf8(ReadFile(HomePath(QStringLiteral("Log.txt")))); }

bool QuorvelDesktop::Xdotool(const QStringList& arguments, const std::string& what)
{
    const qvtest::XdotoolOutcome outcome = qvtest::RunXdotool(arguments, QString::fromStdString(m_desktop.Display()),
                                                              m_program, QDeadlineTimer(kStepTimeoutMs));
    return outcome.done || Fail(what + ": " + outcome.error);
}

bool QuorvelDesktop::Fail(const std::string& why)
{
    m_failure = why + "\nwindows shown then: " + ShownWindows().join(QStringLiteral(", ")).toStdString();
    return false;
}

QStringList QuorvelDesktop::ShownWindows() const
{
    const QString display = QString::fromStdString(m_desktop.Display());
    const QDeadlineTimer deadline(kStepTimeoutMs);
    const qvtest::XdotoolOutcome found = qvtest::RunXdotool(
        {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral(".")},
        display, m_program, deadline);
    QStringList names;
    for (const QByteArray& window : found.output.split('\n'))
        if (!window.isEmpty())
            names << QLatin1Char('"') +
                         QString::fromUtf8(
                             qvtest::RunXdotool({QStringLiteral("getwindowname"), QString::fromLatin1(window)}, display,
                                                m_program, deadline)
                                 .output.trimmed()) +
                         QLatin1Char('"');
    return names;
}
