#pragma once
// The log file of the return-data panel: each text the panel shows, appended
// to a file only its user can read, kept within a size limit. A symbolic link
// in the log's place is never followed.

#include <QString>

#include <cstdint>

class PanelLog {
public:
    // Past this size the log starts afresh, keeping the previous one beside it.
    static constexpr int64_t kDefaultLimit = 4 * 1024 * 1024;

    // The session's log in the working folder, which the start-up header opens.
    static QString SessionLogFile() { return QStringLiteral("Log.txt"); }

    explicit PanelLog(QString fileName, int64_t limit = kDefaultLimit);

    // Appends the text, its line breaks as CR LF, and a line end when asked.
    void Append(const QString& text, bool endLine) const;
    // The earlier log kept when the limit was passed.
    QString PreviousFileName() const { return m_fileName + QStringLiteral(".1"); }

private:
    QString m_fileName;
    int64_t m_limit;
};
