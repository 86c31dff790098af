#pragma once
// The kiosk upload window's upload and download: a file goes to the printer
// with the preparations its type and the printer family need; a listed
// printer file comes back and is saved where the user chooses.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QFile;
class clsCommuncation;
class clsMRXPrinterFileInterface;
class clsSettings;
class clsSingleStoredFileByt;
class KioskFileUpload;
class KioskWorkAccount;
class XmlStatusReader;

class KioskUploadProcedure {
public:
    // What the procedure reads of the current printer at each use.
    struct Printer {
        std::function<int32_t()> family;
        std::function<QString()> name;
    };

    KioskUploadProcedure(clsCommuncation& connection, KioskWorkAccount& account, KioskFileUpload& upload,
                         XmlStatusReader& reader, Printer printer);

    // Uploads the file for the tree's type key ("firmware" or "l_firmware" and so on).
    void BeginUpload(const QString& typeKey, const QString& fileName);
    // Saves a listed printer file, reading it from the printer unless it holds its bytes already.
    void Download(clsMRXPrinterFileInterface& files, clsSingleStoredFileByt& file, clsSettings& settings);

private:
    enum class Prepared { Go, End, EndAtOnce };
    Prepared PrepareFirmware(QFile& file);
    Prepared PrepareMRXM3();
    Prepared PrepareOrdinary(const QByteArray& bytes, bool bootware, int32_t family);
    Prepared PreparePVS(bool bootware);
    // Asks the printer for its XML status; its mode when it answered.
    std::optional<int32_t> PrinterMode();
    // Tells the PVS printer to leave its application and gives it time to do so.
    void LeaveApplication();
    void Send(const QByteArray& bytes);
    // The question to ask when the printer's firmware has trouble loading a file of that length.
    std::optional<QString> VersionWarning(int32_t family, qint64 fileLength);

    clsCommuncation& m_connection;
    KioskWorkAccount& m_account;
    KioskFileUpload& m_upload;
    XmlStatusReader& m_reader;
    Printer m_printer;
};
