#pragma once
// The program's native document: an editor window's script, loop settings,
// names and resources as collection data, the checked collection file around
// them, and the reader of the older plain script files.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

class EditCollectionForm;

class clsQuorvelCollection {
public:
    // Results of the loaders.
    enum LoadResult : int32_t {
        Loaded = 1,
        FileMissing = -2,
        NotACollection = -3,
        LoadFailed = -4,
        ChecksumMismatch = -5,
    };

    // Binds the window that is read on writing and filled on reading; not owned.
    void SetForm(EditCollectionForm* form) { m_form = form; }

    // The collection data. Empty when the script could not be compressed: the
    // user has been told, and nothing may be saved from it.
    QByteArray GetCompleteQVCDataString(bool bolDontUpdateScript);
    // Fills the window: Loaded, NotACollection (window unchanged) or LoadFailed
    // (message shown). Raises 0x80040051 when no window is bound.
    [[nodiscard]] int32_t SetCompleteQVCDataString(const QByteArray& bytData);
    // The collection file: the data, one 0x00 and the CRC-32 of both. Empty
    // when the data are.
    QByteArray GetSaveReadyData();

    // What the last load of a file whose checksum failed could read of it.
    enum class Recovered { Everything, ScriptOnly, PartOfScript };
    Recovered LastRecovery() const { return m_recovered; }

    // Whether the file is a collection or a legacy script file, without loading it.
    [[nodiscard]] int32_t IsValidQVCFile(const QString& strFileName);
    // Reads a collection file, or a legacy script file when it is none; a read
    // error, or data that do not load, give LoadFailed with its number and
    // description.
    [[nodiscard]] int32_t LoadCollectionFile(const QString& strFileName, bool bolLoadFile, QString& strErrorDescrption,
                                             int32_t& lngErrorCode);
    [[nodiscard]] int32_t LoadLegacyQVFFile(const QString& strFileName, bool bolLoadFile, QString& strErrorDescrption,
                                            int32_t& lngErrorCode);

    // The number a loop box's text starts with, rounded half to even; 0 when
    // it starts with none, the nearest limit when it does not fit 32 bits.
    static int32_t LoopCount(const QString& text);
    // The loop box state and count of an older text file's first line, when it holds them.
    struct LegacyLoop {
        double state;
        double count;
    };
    static std::optional<LegacyLoop> ReadLegacyLoopLine(const QByteArray& line);

private:
    // The fields of the collection data, in their order.
    struct Fields {
        QByteArray magic;
        QByteArray displayName;
        QByteArray fileName;
        QByteArray interopId;
        int32_t version = 0;
        QByteArray reservedText1;
        QByteArray reservedText2;
        bool loopEnabled = false;
        int32_t loopCount = 0;
        QByteArray script;
        QByteArray containerImage;
        uint32_t reservedNumber = 0;
    };

    static QByteArray Write(const Fields& fields);
    // SetCompleteQVCDataString; only with tellUser are its failures shown.
    int32_t LoadData(const QByteArray& bytData, bool tellUser);
    // What collection data cut short or damaged still hold of their script;
    // empty when nothing.
    static QString RecoveredScript(const QByteArray& bytData);
    // Raises 0x80040051 when no window is bound.
    void RequireForm(const char* operation) const;
    void FillForm(const QByteArray& script);
    // Why collection data did not load: the number and text of the error the
    // file loader passes on.
    struct LoadFailure {
        int32_t number = 0;
        QString description;
    };
    static QString FailureMessage(const QString& reason);
    // Keeps the failure and shows the message when the user is to be told; LoadFailed.
    int32_t FailLoad(LoadFailure failure, const QString& message, bool tellUser);

    EditCollectionForm* m_form = nullptr;
    Fields m_fields;
    Recovered m_recovered = Recovered::Everything;
    LoadFailure m_loadFailure;
};
