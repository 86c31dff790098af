#pragma once
// Readies a printer for a firmware file: asks the user what only the user can
// do, switches the printer between boot code and application, and sends the
// commands that go before the file, by printer family and by the file's form.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

class clsCommuncation;
class XmlStatusReader;

class FirmwarePreparation {
public:
    // The family of the MRXM3 printers and of the PVS-Series printers.
    static constexpr int32_t kFamilyMrxm3 = 10;
    static constexpr int32_t kFamilyPvs = 11;
    // Images above this size do not load on the oldest firmware of family 9.
    static constexpr qsizetype kLargestOldImage = 121198;

    enum class Route {
        Mrxm3LoadRequest, // family 10: the printer's firmware loader is asked to take the file
        PvsBootware,      // a container image whose header says BOOT
        PvsFirmware,      // any other container image
        Bootware,         // a plain image whose header says BOOT
        Application,      // any other plain image
    };
    enum class Outcome { Continue, Stop };

    // The route for a family and the file's bytes; family 10 never looks at them.
    static Route ChooseRoute(int32_t family, const QByteArray& image);
    // Whether the printer's two-byte version reply names firmware too old for
    // the large images; any other reply names none.
    static bool VersionTooOld(const QByteArray& reply);
    // Family 9 only, and only when the image is large and the version too old.
    static bool NeedsIncompatibilityQuestion(int32_t family, const QByteArray& versionReply, qsizetype imageSize);

    // bootLoadPending is the window's flag that the load monitor reads.
    FirmwarePreparation(clsCommuncation& io, XmlStatusReader& xml, bool& bootLoadPending);

    // Continue: the caller sends the file unless a Cancel was requested meanwhile.
    // Stop: no transfer; the user has been told why or chose it.
    [[nodiscard]] Outcome Run(int32_t family, const QString& path);

private:
    Outcome LoadRequest();
    Outcome AskForHardwareHandshake();
    Outcome PvsBootware();
    Outcome PvsFirmware();
    Outcome Bootware();
    Outcome Application(int32_t family, qsizetype imageSize);
    // The status reader answered and reports the printer's mode (6 application, 5 boot).
    bool StatusMode(int32_t& mode);
    // Sends the bytes; nothing when they went out and no cancel is pending,
    // else how the preparation ends (a failure is told to the user).
    [[nodiscard]] std::optional<Outcome> Send(const QByteArray& bytes);
    // Drops what the printer has sent.
    void Discard();

    clsCommuncation& m_io;
    XmlStatusReader& m_xml;
    bool& m_bootLoadPending;
};
