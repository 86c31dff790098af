#pragma once
// What the Printer Setup page does with the printer profiles: which list entry
// stands for which profile, the printer choice, and the paper width list of the
// current printer with the width stored in the general settings.

#include <QString>
#include <QStringList>

#include <cstdint>

class clsGlobalObjects;

class PrinterSetup {
public:
    // The width options as the list shows them, and the entry to select (-1: none).
    struct WidthList {
        QStringList Entries;
        int32_t Selected = -1;
    };

    explicit PrinterSetup(clsGlobalObjects& globals) : m_globals(globals) {}

    // The names of the listed printer profiles; the list position is the profile's.
    QStringList PrinterNames() const;
    // The list position of the profile that the general setting PrinterType
    // names, letter case aside; -1 when none is listed.
    int32_t RememberedIndex() const;

    // Makes the profile at the list position the current printer. On failure
    // the current printer stays and the message for the user is returned.
    [[nodiscard]] QString ChoosePrinter(int32_t index);

    // The current printer's widths, the stored width's entry selected.
    WidthList Widths() const;
    // After a printer choice the stored width must be one of the new printer's:
    // it stays when offered, else the first option (empty without options) is stored.
    WidthList SettleWidth();
    // Stores the current printer's width option at that list position.
    void StoreWidth(int32_t index);

private:
    clsGlobalObjects& m_globals;
};
