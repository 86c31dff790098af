#pragma once
// The MRXM3 firmware and boot loader: the bootware part of a firmware file
// through the printer's application loader, then the whole file through its
// firmware loader, with the user setting the printer up between the stages.

#include <QByteArray>
#include <QString>

#include <optional>

class BootDisplay;
class BootLineSettings;
class clsCommuncation;

class Mrxm3Loader {
public:
    enum class Stages { BootAndFirmware, FirmwareOnly };

    Mrxm3Loader(clsCommuncation& connection, BootDisplay& display);

    // One whole run; every failure is shown in a message box, a Cancel at a
    // prompt ends it quietly, and the user's serial settings and port are back
    // when it returns. True when the printer started its new firmware.
    bool Run(const QString& fileName, Stages stages);

private:
    // The message that ends the run; an empty one ends it without a word; nothing to go on.
    using Stop = std::optional<QString>;

    Stop LoadBootware(const QByteArray& bootware, BootLineSettings& settings);
    Stop StartApplicationLoader();
    // Sends the request and holds the reply against the expected one.
    Stop Exchange(const QByteArray& request, int32_t waitMs, const QByteArray& expected, const QString& failure);
    Stop LoadFirmware(const QByteArray& file);
    // Asks the user to set the printer up; false when they cancel.
    static bool Prompt(const QString& text);

    clsCommuncation& m_connection;
    BootDisplay& m_display;
};
