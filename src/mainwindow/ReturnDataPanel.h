#pragma once
// What the return-data panel shows of a block of posted bytes, and the last
// block posted, which the Return Data menu shows again or saves.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>

class clsFormatter;

class ReturnDataPanel {
public:
    // The posting formats besides the formatter's own numbers.
    static constexpr int32_t PanelFormat = -1; // the panel's ReturnData setting
    static constexpr int32_t PictureFormat = 9;
    static constexpr int32_t PlainTextFormat = 255;

    struct Post {
        QString title; // empty: no title line
        QString text;
    };

    explicit ReturnDataPanel(clsFormatter& formatter) : m_formatter(formatter) {}

    // Keeps the first length bytes as the last posted data and gives the
    // panel's lines for them. The picture format gives the command text only:
    // the panel draws the picture from LastPosted.
    Post PostDataByt(const QByteArray& data, int32_t length, const QString& caption, const QString& commandText,
                     int32_t format, int32_t panelFormat, bool timestamp, const QDateTime& now);

    const QByteArray& LastPosted() const { return m_lastPosted; }
    const QString& LastCaption() const { return m_lastCaption; }
    // Writes the last posted bytes as they came, in one piece: a failed write
    // leaves an existing file as it was. False with the reason in error.
    [[nodiscard]] bool SaveLastPosted(const QString& fileName, QString& error) const;

private:
    clsFormatter& m_formatter;
    QByteArray m_lastPosted;
    QString m_lastCaption;
};
