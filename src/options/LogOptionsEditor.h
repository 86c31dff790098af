#pragma once
// The data logger's options as the Logs page edits them: the mode and format
// lists, the rows of the option list, and a change stored in the settings and
// handed to the running logger at once.

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class clsCommuncationSettings;
class clsDataLogger;

class LogOptionsEditor {
public:
    // One row of the option list.
    struct Row {
        QString key;
        QString name;
        QString value;
        QString description;
        QString defaultText;
    };

    // The log modes at the index of their code.
    static const QStringList& ModeItems();
    // The record formats the page offers, at the index of their code.
    static const QStringList& FormatItems();

    LogOptionsEditor(clsCommuncationSettings& settings, clsDataLogger& logger);

    // The ten options in their order, with their values as the list shows them.
    QList<Row> Rows() const;

    // The logger follows the mode's split into one or two files at once.
    void SetMode(int32_t mode);
    void SetFormat(int32_t format);
    void SetLiveFrameMarkers(bool on);
    // Takes text as the value of the option with that key; the message to show
    // when the value is refused (nothing is stored then), none when it was taken
    // (a key of no row changes nothing).
    std::optional<QString> SetOption(const QString& key, const QString& text);

private:
    clsCommuncationSettings& m_settings;
    clsDataLogger& m_logger;
};
