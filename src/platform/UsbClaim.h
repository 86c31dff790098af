#pragma once
// Which running copy holds a USB printer, and a copy's request that the holder
// lets go: lock files in a folder private to the user. The system drops a
// lock whose holder dies, so a crashed copy never keeps a printer.

#include <QString>

namespace platform {

class UsbClaim final {
public:
    // folder: where the lock files live; it is made private to the user.
    // deviceName: the node's name ("lp0").
    UsbClaim(QString folder, QString deviceName);
    ~UsbClaim();

    UsbClaim(const UsbClaim&) = delete;
    UsbClaim& operator=(const UsbClaim&) = delete;

    // The folder of the program's claims in the user's runtime folder.
    static QString DefaultFolder();

    enum class Begin { Started, OtherClaimant, Failed };
    // Only one copy claims a printer at a time.
    Begin BeginClaim();
    void EndClaim();

    // Takes the printer when no copy holds it.
    bool TryHold();
    bool Holds() const { return m_holderFd >= 0; }
    // Withdraws any request, then lets go of the printer.
    void ReleaseHold();

    // A claimant's request to the holder, and the holder's look at it.
    bool RequestRelease();
    void WithdrawRequest();
    bool ReleaseRequested() const;

    // The errno of the last step that failed.
    int LastError() const { return m_lastError; }

private:
    QString PathOf(const char* prefix) const;
    int OpenLockFile(const char* prefix);
    // Closes fd (the lock goes with it) and sets it to -1.
    static void Drop(int& fd);

    QString m_folder;
    QString m_deviceName;
    int m_claimFd = -1;
    int m_holderFd = -1;
    int m_lastError = 0;
};

} // namespace platform
