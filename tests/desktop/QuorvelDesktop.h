#pragma once
// The real quorvel on a private desktop, in a private home, driven from
// outside as a person drives it: real key presses and pointer clicks given to
// the window that shows, windows found by their titles and the screen read
// back. Each step is bounded; a step that fails says why, and names the
// windows that showed then.

#include "support/PrivateDesktop.h"

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <string>

class QuorvelDesktop {
public:
    // The time any one step may take: a program under the sanitizers, on a
    // machine whose cores every suite shares, starts slowly.
    static constexpr int kStepTimeoutMs = 60000;

    QuorvelDesktop();
    ~QuorvelDesktop();
    QuorvelDesktop(const QuorvelDesktop&) = delete;
    QuorvelDesktop& operator=(const QuorvelDesktop&) = delete;

    // Why the checks cannot run here: empty when the desktop is ready. Only a
    // missing X server is a reason to skip; the rest are failures.
    QString NoXServer() const;
    QString NotReady() const;

    // A path inside the program's home, which is also its working folder.
    QString HomePath(const QString& name) const { return m_home.filePath(name); }
    // The settings file the program finds (the elements inside its root).
    // Without one it starts as on a new installation.
    [[nodiscard]] bool WriteSettings(const QByteArray& branches);

    // A collection file holding the script, as the program saves one.
    [[nodiscard]] static bool WriteCollection(const QString& path, const QString& script);
    // The script a collection file holds; null when it holds none.
    static QString CollectionScript(const QString& path);

    // Adds a variable to the environment of the program's later starts.
    void SetVariable(const QString& name, const QString& value) { m_variables.insert(name, value); }
    // Starts the program with the arguments and waits for its main window.
    [[nodiscard]] bool Launch(const QStringList& arguments);
    // Starts the program with the arguments and waits for nothing (a run from the command line).
    [[nodiscard]] bool Run(const QStringList& arguments);
    // The private desktop, as DISPLAY names it.
    QString Display() const { return QString::fromStdString(m_desktop.Display()); }
    // The same, and makes the main window active.
    [[nodiscard]] bool Start(const QStringList& arguments = {});
    const QString& MainWindow() const { return m_mainWindow; }

    // Waits for a shown window whose title matches the pattern (see
    // qvtest::WholeTitle); window is its number.
    [[nodiscard]] bool WaitForWindow(const QString& pattern, QString& window);
    // Waits until the window no longer shows.
    [[nodiscard]] bool WaitUntilGone(const QString& window);
    // Waits until the condition holds.
    [[nodiscard]] bool WaitUntil(const std::function<bool()>& condition, const std::string& what);
    // Whether a shown window's title matches the pattern now.
    bool Shows(const QString& pattern) const;

    // Each gives the window the keyboard first, as a person's click on it would.
    // Keys are xdotool's names, each pressed and released (with its modifiers: "ctrl+a").
    [[nodiscard]] bool Keys(const QString& window, const QStringList& keys);
    [[nodiscard]] bool Type(const QString& window, const QString& text);
    // Keys that are to end the program: its end while they are pressed is
    // their outcome, not a failure. The window still takes the keyboard first.
    [[nodiscard]] bool KeysToEnd(const QString& window, const QStringList& keys);
    // Answers the window with the keys and waits until it has gone.
    [[nodiscard]] bool Answer(const QString& window, const QStringList& keys);
    // Keys pressed as they come, to whichever window has the keyboard now: no
    // window is given it first.
    [[nodiscard]] bool KeysAsTheyCome(const QStringList& keys);
    // Presses and releases the first pointer button at the place in the window.
    [[nodiscard]] bool Click(const QString& window, const QPoint& at);
    // A click that is to end the program, as KeysToEnd.
    [[nodiscard]] bool ClickToEnd(const QString& window, const QPoint& at);
    // Holds the first pointer button down at one place in the window and lets
    // it go at another, moving there in steps as a hand does; a modifier named
    // ("ctrl") is held from the first step to the release.
    [[nodiscard]] bool Drag(const QString& window, const QPoint& from, const QPoint& to, const QString& modifier = {});
    // Holds a modifier down ("ctrl") while the keys are pressed.
    [[nodiscard]] bool KeysHolding(const QString& window, const QString& modifier, const QStringList& keys);

    // The window's own area as the screen shows it; null when it cannot be read.
    QImage Picture(const QString& window) const;
    // The window with its frame, on the screen; empty when it is gone.
    QRect Frame(const QString& window) const;
    // The whole screen.
    QRect Screen() const { return m_desktop.Screen(); }

    // Closes the main window as its title bar's close does, and answers No
    // to saving each changed document, until the program has ended.
    [[nodiscard]] bool Close();
    // Answers No to saving each changed document until the program has ended.
    [[nodiscard]] bool WaitForEnd();
    bool Running() const { return m_program.state() != QProcess::NotRunning; }
    // Sends the signal once the program listens for it (SIGKILL at once).
    [[nodiscard]] bool Signal(int signal);
    // Waits until the program's event loop is held up by a piece of work: its
    // main thread has run for the span without sleeping.
    [[nodiscard]] bool WaitUntilBusy(std::chrono::milliseconds span);
    // Sends the signal that often, spacing apart, however the program fares meanwhile.
    void Burst(int signal, int count, std::chrono::microseconds spacing);
    // Kills the program as whoever sent the signal does when its patience ends.
    void Kill();
    // Whether the program ends within the time, or has ended already.
    bool EndsWithin(int ms) { return !Running() || m_program.waitForFinished(ms); }
    // -1 while it runs or when a signal ended it.
    int ExitCode() const;
    // The signal that ended the program; 0 while it runs or when it ended by itself.
    int EndingSignal() const;
    // What the program wrote to its standard error so far.
    QByteArray StandardError() const;
    // The return-data panel's log file, written while the general setting LogWindow is on.
    QString PanelLog() const;

    // Why the last step failed, with the windows that showed then.
    const std::string& Failure() const { return m_failure; }

private:
    [[nodiscard]] bool Xdotool(const QStringList& arguments, const std::string& what);
    // xdotool's words for a click at the place on the screen.
    static QStringList ClickAt(const QPoint& place);
    bool Fail(const std::string& why);
    QStringList ShownWindows() const;

    QTemporaryDir m_home;
    qvtest::PrivateDesktop m_desktop;
    QProcessEnvironment m_variables;
    QProcess m_program;
    QString m_mainWindow;
    std::string m_failure;
};
