#include "platform/ChildProcesses.h"

#include "platform/BoundedWait.h"

#include <QProcess>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Older C libraries declare these without C linkage for C++.
extern "C" {
#include <sys/pidfd.h>
}

extern char** environ;

namespace platform {
namespace {

// A child starts with no descriptor of ours beyond the standard three, with
// no signal blocked and every signal at its default.
pid_t Spawn(const QStringList& words)
{
    std::vector<QByteArray> encoded;
    std::vector<char*> argv;
    encoded.reserve(size_t(words.size()));
    for (const QString& word : words)
        argv.push_back(encoded.emplace_back(word.toLocal8Bit()).data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    sigset_t signalSet;
    sigemptyset(&signalSet);
    posix_spawnattr_setsigmask(&attributes, &signalSet);
    sigfillset(&signalSet);
    posix_spawnattr_setsigdefault(&attributes, &signalSet);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int result = posix_spawnp(&pid, argv.front(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return result == 0 ? pid : 0;
}

} // namespace

ChildProcesses::ChildProcesses(QObject* parent) : QObject(parent) {}

ChildProcesses::~ChildProcesses()
{
    for (auto& [processId, child] : m_children) {
        child.ended.reset();
        ::close(child.descriptor);
    }
}

uint32_t ChildProcesses::Start(const QString& commandLine)
{
    const QStringList words = QProcess::splitCommand(commandLine);
    if (words.isEmpty())
        return 0;
    const pid_t pid = Spawn(words);
    if (pid <= 0)
        return 0;
    // Until it is reaped the child keeps its id, so the descriptor names it.
    const int descriptor = pidfd_open(pid, 0);
    if (descriptor < 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return 0;
    }
    const auto processId = uint32_t(pid);
    Child& child = m_children[processId];
    child.descriptor = descriptor;
    child.ended = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
    connect(child.ended.get(), &QSocketNotifier::activated, this, [this, processId] { Reap(processId); });
    return processId;
}

bool ChildProcesses::Reap(uint32_t processId)
{
    const auto found = m_children.find(processId);
    if (found == m_children.end())
        return true;
    const pid_t reaped = ::waitpid(pid_t(processId), nullptr, WNOHANG);
    // ECHILD: something else in the program reaped it already.
    if (reaped == 0 || (reaped < 0 && errno != ECHILD))
        return false;
    Child& child = found->second;
    child.ended->setEnabled(false);
    // The notifier may be the sender of the signal that brought us here.
    child.ended.release()->deleteLater();
    ::close(child.descriptor);
    m_children.erase(found);
    return true;
}

bool ChildProcesses::Close(uint32_t processId, int32_t timeoutMs, bool force)
{
    const auto found = m_children.find(processId);
    if (found == m_children.end())
        return ::kill(pid_t(processId), 0) != 0 && errno == ESRCH;
    if (Reap(processId))
        return true;
    const auto waitForEnd = [this, processId](int32_t limitMs) {
        BoundedWait wait(limitMs);
        wait.WakeOn(m_children.at(processId).ended.get(), &QSocketNotifier::activated);
        return wait.Until([this, processId] { return Reap(processId); });
    };
    pidfd_send_signal(found->second.descriptor, SIGTERM, nullptr, 0);
    if (waitForEnd(timeoutMs))
        return true;
    if (!force || pidfd_send_signal(m_children.at(processId).descriptor, SIGKILL, nullptr, 0) != 0)
        return false;
    // A killed child ends at once; reaping it here leaves no trace of it.
    constexpr int32_t kReapLimitMs = 1000;
    waitForEnd(kReapLimitMs);
    return true;
}

} // namespace platform
