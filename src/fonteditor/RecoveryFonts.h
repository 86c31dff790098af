#pragma once
// Glyphora's recovery fonts in the folder its error log keeps: this run's copy
// of the unsaved font, marked as this run's before it is first written, and
// the copies that ended runs left, which a later start offers. Nothing is read
// or removed through a link, in a folder of someone else's, or from a file
// that is not the user's own.

#include "platform/PrivateSocketFolder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>

class QLockFile;

namespace RecoveryFonts {

// This run's copy.
class RunFont {
public:
    RunFont();
    ~RunFont();
    RunFont(const RunFont&) = delete;
    RunFont& operator=(const RunFont&) = delete;

    // Writes the font as it is held to this run's copy. The first keep makes
    // the folder under the rule for the user's private files and marks the
    // copy as this run's before anything is written: another start leaves it
    // alone while this run lives. Empty when the font is kept, otherwise why not.
    [[nodiscard]] QString Keep();
    // The user has saved or discarded the font: the copy goes.
    void Discard();

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_mark;
};

// The copies that ended runs left, taken over by this start while it lives;
// the keeps' temporaries that those runs left go at once.
class LeftFonts {
public:
    LeftFonts();
    ~LeftFonts();
    LeftFonts(const LeftFonts&) = delete;
    LeftFonts& operator=(const LeftFonts&) = delete;

    // The copies' paths, the newest first.
    const QStringList& Fonts() const { return m_fonts; }
    // What was not read, and why: the folder when it is a link or not the
    // user's alone, and each copy that is a file of another user's or one
    // that others may write.
    const QStringList& Refusals() const { return m_refusals; }
    // The bytes of a listed copy, read from the folder it was listed in, never
    // through a link: what is read is what Remove removes. None when it cannot
    // be read, and refusal says why.
    [[nodiscard]] std::optional<QByteArray> Read(const QString& font, QString& refusal) const;
    // Removes a listed copy from the folder it was listed in, while that is
    // still the user's alone.
    void Remove(const QString& font);

private:
    // Whether the copy of that name is this start's now: false while its run lives.
    bool Claim(const QString& name);

    platform::PrivateFolder m_folder;
    QStringList m_fonts;
    QStringList m_refusals;
    // By the copy's name; none where a running program holds the mark.
    std::map<QString, std::unique_ptr<QLockFile>> m_marks;
};

} // namespace RecoveryFonts
