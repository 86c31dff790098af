#pragma once
// What a start offers of the recovery copies that ended runs left: the copies
// it can open, and why it cannot open the others, less those the user has set
// aside. No copy is held: each is checked a piece at a time, and is read only
// when it is opened.

#include "SessionRecovery.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace SessionRecovery {

// "not-asked.txt" in the recovery folder: the copies set aside, one a line, as
// their run folder's name and their text file's name ("Session <id>/<file>").
QString NotAskedFile(const QString& configurationFolder);

class RecoveryOffer {
public:
    // Checks each of the left copies that has not been set aside. The
    // configuration folder is taken where LeftCopies takes it, at its rule's top.
    RecoveryOffer(const QString& configurationFolder, const LeftCopies& left);

    const QList<LeftCopy>& Openable() const { return m_openable; }
    // The copies that cannot be opened, and why, one line for each, as
    // LeftCopies::Read refuses them.
    const QList<LeftCopy>& Refused() const { return m_refused; }
    const QStringList& Refusals() const { return m_refusals; }
    // Empty, or what was left out of the list of copies set aside, and why.
    const QString& NotAskedLeftOut() const { return m_notAskedLeftOut; }

    // Sets the refused copies aside: they stay where they are, and no later
    // start checks or names them. Empty when they are set aside, otherwise why
    // not.
    [[nodiscard]] QString StopAsking() const;

private:
    QString m_configurationFolder;
    QList<LeftCopy> m_openable;
    QList<LeftCopy> m_refused;
    QStringList m_refusals;
    QString m_notAskedLeftOut;
};

} // namespace SessionRecovery
