#pragma once
// The communication data logger: writes the bytes sent to and received from the
// printer as framed records into rolling log files of a log folder.

#include "NotationConverter.h"
#include "clsFIFOStack.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdint>

class clsDataLogger {
public:
    // Results of the setters and of LogOutput, LogInput and PurgeCache.
    enum LogResult : int32_t {
        LogDone = 0,
        LogFolderMissing = 1, // SetLogDirectory: the folder could not be made
        LogBadArgument = 3,   // out of range, or the notation text could not be expanded
        LogBadFileName = 4,   // the name made from the pattern is not valid
        LogBadPath = 5,       // the full path of the log file is not valid
        LogNoNamePattern = 6,
        LogNoFolder = 7,
        LogDiskFull = 8,
        LogWriteFailed = 9, // writing or creating a log file failed otherwise
    };
    enum RecordFormat : int32_t { FormatRaw = 0, FormatHex = 1, FormatNotation = 2, FormatXml = 3 };

    // The notation texts (frame markers, hex line separator, name pattern) are
    // expanded by converter; without one every expansion fails with
    // LogBadArgument and nothing is logged (LogNoNamePattern).
    explicit clsDataLogger(NotationConverter converter = {});
    // Writes the records still queued, then closes the files.
    ~clsDataLogger();
    clsDataLogger(const clsDataLogger&) = delete;
    clsDataLogger& operator=(const clsDataLogger&) = delete;

    // Limits; 0 or less means none.
    int32_t lngMaxLogSize = 0;       // bytes per file
    int32_t lngMaxDirSize = 1048576; // bytes of the logger's files in the folder
    int32_t lngMaxLineCount = 768;   // CR LF pairs per file
    int32_t HexLineWidth = 70;       // characters per line of the hex format

    // While on, records are queued and written by PurgeCache. Switching writes
    // out what is queued.
    bool CacheMode() const { return m_cacheMode; }
    void setCacheMode(bool bolUseCache);
    // Expands the markers again for every record, so that date and time
    // commands in them are current.
    bool UpdateDelimitersWithEachLog() const { return m_updateMarkers; }
    void setUpdateDelimitersWithEachLog(bool bolEnable) { m_updateMarkers = bolEnable; }
    // A change closes the open files.
    bool UseSequenceNumbers() const { return m_useSequenceNumbers; }
    void setUseSequenceNumbers(bool bolUseSeq);
    // Closes the sent (or combined) file, then the received file; the numbering
    // continues with the next file.
    int32_t CloseLogs();
    bool LogsAreOpen() const { return m_sentFile.isOpen() || m_receivedFile.isOpen(); }
    int32_t LogFormat() const { return m_format; }
    // 0 to 3; a change closes the open files.
    int32_t SetLogFormat(int32_t enuFormat);
    QString HexDelimFormat() const { return m_hexLineDelim.text; }
    int32_t SetHexDelimFormat(const QString& strFormat) { return SetNotation(m_hexLineDelim, strFormat); }
    // 1 a file per direction, 0 one file for both; a change closes the open files.
    int32_t MultiFile() const { return m_multiFile; }
    int32_t SetMultiFile(int32_t enuMulti);
    // One file for both directions in log mode 3 (both, single file), a file
    // per direction in every other mode.
    int32_t SetMultiFileForLogMode(int32_t logMode);
    // Log the first lngDataLen bytes of bytData as a sent or received record;
    // the first record of a direction opens its file even when it is empty.
    int32_t LogOutput(const QByteArray& bytData, int32_t lngDataLen);
    // Writes the queued records in order; stops at the first that fails.
    int32_t PurgeCache();
    int32_t LogInput(const QByteArray& bytData, int32_t lngDataLen);
    QString LogNameFormat() const { return m_namePattern; }
    // An empty pattern counts as none set. A pattern whose expansion holds a
    // path separator or ".." is refused (LogBadArgument).
    int32_t SetLogNameFormat(const QString& strName);
    QString RawModeRecordDelim() const { return m_endMarker.text; }
    int32_t SetRawModeRecordDelim(const QString& strFormat) { return SetNotation(m_endMarker, strFormat); }
    // Makes the folder with its missing parents; "\" separators are accepted.
    // Open files stay where they are.
    QString LogDirectory() const { return m_folder; }
    int32_t SetLogDirectory(const QString& strName);
    QString RawModeOutputDelim() const { return m_outputMarker.text; }
    int32_t SetRawModeOutputDelim(const QString& strFormat) { return SetNotation(m_outputMarker, strFormat); }
    QString RawModeInputDelim() const { return m_inputMarker.text; }
    int32_t SetRawModeInputDelim(const QString& strFormat) { return SetNotation(m_inputMarker, strFormat); }

private:
    struct NotationText {
        QString text;
        QByteArray bytes;
    };
    // Names of a file kind share one stamp and count upward from 0001.
    struct Sequence {
        QString stamp;
        bool stampMade = false;
        int32_t counter = 0;
    };
    using Direction = clsLogItem::WriteType;

    int32_t Expand(const QString& text, QByteArray& bytes);
    int32_t SetNotation(NotationText& target, const QString& text);
    QString NewStamp();
    int32_t Log(Direction direction, const QByteArray& data, int32_t length);
    int32_t WriteRecord(const clsLogItem& record);
    int32_t ApplyLimits(const clsLogItem& record, const QByteArray& body);
    QByteArray Body(const QByteArray& data, int32_t length) const;
    int32_t EnsureOpen(Direction direction);
    int32_t Roll(Direction direction);
    int32_t OpenNext(Direction direction);
    QString NameStem(Direction direction, const QString& unsequencedStamp, int32_t attempt);
    QString FullPath(const QString& name) const;
    QStringList OpenFilePaths() const;
    bool UsesReceivedFile(Direction direction) const;
    QFile& FileOf(Direction direction);
    Sequence& SequenceOf(Direction direction);
    NotationText& StartMarker(Direction direction);

    NotationConverter m_converter;
    bool m_cacheMode = false;
    bool m_updateMarkers = false;
    bool m_useSequenceNumbers = true;
    int32_t m_format = FormatHex;
    int32_t m_multiFile = 1;
    NotationText m_hexLineDelim;
    NotationText m_endMarker;
    NotationText m_outputMarker;
    NotationText m_inputMarker;
    QString m_namePattern;
    QString m_folder; // empty until one could be made
    QFile m_sentFile; // also the combined file of single-file mode
    QFile m_receivedFile;
    Sequence m_sentSequence;
    Sequence m_receivedSequence;
    int64_t m_lineCount = 0; // shared by both files
    clsFIFOStack m_cache;
};
