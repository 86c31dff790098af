#pragma once
// A program with its arguments, environment and working folder, made ready
// before the clock starts, so that a bench times the child from its fork.

#include <QProcessEnvironment>

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace bench {

class ChildCommand {
public:
    // errors, when given, is the file that takes the child's standard error.
    ChildCommand(std::string folder, std::vector<std::string> arguments, const QProcessEnvironment& environment,
                 std::string errors = {})
        : m_folder(std::move(folder)),
          m_arguments(std::move(arguments)),
          m_errors(std::move(errors))
    {
        for (const QString& key : environment.keys())
            m_variables.push_back((key + u'=' + environment.value(key)).toStdString());
        m_argv = Pointers(m_arguments);
        m_envp = Pointers(m_variables);
    }
    ChildCommand(const ChildCommand&) = delete;
    ChildCommand& operator=(const ChildCommand&) = delete;

    // The child's id, or -1 when none could be made; a child that cannot run the program ends with 127.
    pid_t Start()
    {
        const pid_t child = ::fork();
        if (child == 0) {
            if (!m_errors.empty()) {
                const int file = ::open(m_errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
                if (file < 0 || ::dup2(file, STDERR_FILENO) < 0)
                    ::_exit(127);
            }
            if (::chdir(m_folder.c_str()) == 0)
                ::execve(m_argv[0], m_argv.data(), m_envp.data());
            ::_exit(127);
        }
        return child;
    }

private:
    static std::vector<char*> Pointers(std::vector<std::string>& strings)
    {
        std::vector<char*> pointers;
        for (std::string& text : strings)
            pointers.push_back(text.data());
        pointers.push_back(nullptr);
        return pointers;
    }

    std::string m_folder;
    std::vector<std::string> m_arguments;
    std::string m_errors;
    std::vector<std::string> m_variables;
    std::vector<char*> m_argv;
    std::vector<char*> m_envp;
};

} // namespace bench
