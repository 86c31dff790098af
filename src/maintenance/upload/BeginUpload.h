#pragma once
// What Begin Upload does before a file goes out: checks that the printer family
// takes the kind, and sends the command that announces the data (for firmware,
// the family's whole preparation).

#include <QByteArray>
#include <QString>

#include <cstdint>

class clsCommuncation;
class XmlStatusReader;

class BeginUpload {
public:
    // Whether a printer of the family takes files of the kind (a combo text);
    // kinds without a family test are taken by every family.
    static bool FamilyTakes(const QString& kind, int32_t family);

    // Sends a command that goes before the file. A failure that is no cancel
    // tells the user that the upload is aborted.
    enum class Sent { Written, Cancelled, Failed };
    [[nodiscard]] static Sent Announce(clsCommuncation& io, const QByteArray& bytes);

    BeginUpload(clsCommuncation& io, XmlStatusReader& xml, bool& bootLoadPending);

    // Readies the printer for the file at path. True: send the file. False:
    // nothing is to be sent, the user has been told why or chose it, and no
    // cancel is left pending.
    [[nodiscard]] bool Prepare(const QString& kind, int32_t family, const QString& printerName, const QString& path);

private:
    clsCommuncation& m_io;
    XmlStatusReader& m_xml;
    bool& m_bootLoadPending;
};
