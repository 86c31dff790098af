#pragma once
// The serial bootloader of the MRX controllers: programming mode through the
// modem lines, auto-baud, the RAM loader, the switch to 38400 baud, the
// firmware, and the controller's checksum, target check, burn and compare.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/SerialLineControl.h"

class BootDisplay;
class clsCommuncation;

class MrxBootLoader {
public:
    struct Request {
        QString ramLoaderFile;
        QString firmwareFile;
        // Sent to the running RAM loader, in script notation; may be empty.
        QString command;
    };
    // Marks the faulty part of the additional command string.
    using MarkCommandError = std::function<void(int32_t start, int32_t length)>;

    MrxBootLoader(clsCommuncation& connection, platform::SerialLine& line, BootDisplay& display,
                  MarkCommandError markCommandError);

    // One whole run; every stop is shown in a message box, and the user's serial
    // settings and port are back when it returns. True when the firmware was
    // burnt and verified.
    bool Run(const Request& request);

private:
    // The message that stops the run; nothing to go on.
    using Stop = std::optional<QString>;

    Stop Protocol(const QByteArray& ramLoader, const QByteArray& firmware, const QByteArray& command);
    Stop StartRamLoader(const QByteArray& ramLoader);
    Stop SwitchSpeed();
    Stop RunAdditionalCommand(const QByteArray& command);
    Stop CheckBoard();
    Stop Burn();
    Stop AwaitFinalStatus();
    // Sends the image in echoed blocks of 512 bytes, moving the progress bar.
    Stop SendImage(const QByteArray& image, int32_t waitMs, const QString& echoFailure);
    // The command string's bytes, or nothing after a script error (shown).
    std::optional<QByteArray> ConvertCommand(const QString& command);
    // The next byte within the run's read limit; nothing when none came.
    std::optional<uint8_t> ReadOne();
    // Two line changes, then a pulse of DTR: programming mode on or off.
    void ProgrammingMode(platform::SerialLineFunction first, platform::SerialLineFunction second);

    clsCommuncation& m_connection;
    platform::SerialLine& m_line;
    BootDisplay& m_display;
    MarkCommandError m_markCommandError;
    int m_fd = -1;
    bool m_34X0 = false;
};
