#pragma once
// The note of a capture under way: a capture that replaces a file writes into
// a temporary beside it until it ends, so a program killed meanwhile leaves
// that temporary with what was captured. While the capture runs its note in
// the configuration folder's "Captures" names the temporary; a later start
// names the temporaries of captures whose program has ended.

#include <QString>
#include <QStringList>

#include <memory>

class QLockFile;

class CaptureNote {
public:
    // Notes the temporary as this run's; a folder that cannot be kept private
    // to the user is left alone, and the temporary goes unnoted.
    CaptureNote(const QString& configurationFolder, const QString& temporary);
    // The capture has ended, its temporary given its name or removed: the note goes.
    ~CaptureNote();
    CaptureNote(const CaptureNote&) = delete;
    CaptureNote& operator=(const CaptureNote&) = delete;

    // What the user is to learn of each temporary that a capture of an ended
    // run left: its path and size. Their notes go; the temporaries stay, as
    // they hold what was captured. Notes that cannot name a file go too, told
    // in one line.
    static QStringList TakeLeftovers(const QString& configurationFolder);

private:
    QString m_note;
    std::unique_ptr<QLockFile> m_mark;
};
