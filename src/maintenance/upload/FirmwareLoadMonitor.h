#pragma once
// Follows a printer through a firmware load after the file went out: asks a
// PVS-Series printer whether the load succeeded, and checks each load stage an
// MRXM3 printer reports until its restart signal.

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class clsCommuncation;
class XmlStatusReader;

class FirmwareLoadMonitor {
public:
    // What a PVS-Series printer's answers say about the load.
    struct Verdict {
        bool failed = true;
        QString text; // empty: the general "not able to confirm" message
        bool operator==(const Verdict&) const = default;
    };
    // The stages an MRXM3 load passes, shown as each begins.
    enum class Mrxm3Stage { Waiting, Received, Programmed, Stored, Complete };
    struct Mrxm3Options {
        // False: a pending cancel is not looked at between the stages.
        bool watchCancel = true;
        int32_t startSignalLimitMs = 65000;
        std::function<void(Mrxm3Stage)> stageShown;
    };

    static const QString kBootLoaded;
    static const QString kNotConfirmed;

    // The XML status codes in document order: code 0 confirms the load, code
    // 15 reports loaded boot code while one was pending (and clears the flag).
    static Verdict FromStatusCodes(const QList<int32_t>& codes, bool& bootLoadPending);
    // The byte that answered the status enquiry at once, or else the one that
    // came on the second read; no byte at all confirms nothing.
    static Verdict FromStatusBytes(std::optional<uint8_t> first, std::optional<uint8_t> second, bool& bootLoadPending);

    FirmwareLoadMonitor(clsCommuncation& io, XmlStatusReader& xml, bool& bootLoadPending);

    // The check after a load on any family but the MRXM3's: a PVS-Series
    // printer is asked, the others' users are told to wait for the presenter.
    void CheckAfterLoad(int32_t family);
    // The MRXM3 load stages; true when the printer started its new firmware.
    bool MonitorMrxm3Load(const Mrxm3Options& options);

private:
    Verdict AskPvsPrinter();
    Verdict AskByStatusEnquiry();
    std::optional<uint8_t> ReadStatusByte();
    // Reads the printer's report; false (after its message) when it is not the expected one.
    bool Expect(const QByteArray& reply, const QString& failure);
    bool Cancelled(const Mrxm3Options& options);

    clsCommuncation& m_io;
    XmlStatusReader& m_xml;
    bool& m_bootLoadPending;
};
