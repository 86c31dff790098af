#pragma once
// The working copy of an accessory script in the button set-up: its name and
// icon lines, the picture of its icon, and the icon file the user chose, which
// becomes one of the script's stored files when the set-up is confirmed.

#include "accessory/PragmaLines.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

class DocumentResources;
class clsPragmaData;
class clsStoredFilesByt;

class ButtonSetupScript {
public:
    // files and pictures are the script window's stored files and pragma data.
    ButtonSetupScript(const QString& script, const QString& defaultName, clsStoredFilesByt& files,
                      const clsPragmaData& pictures);

    const QString& Script() const { return m_script; }
    const PragmaTextLocation& Name() const { return m_name; }
    const PragmaIconLocation& Icon() const { return m_icon; }
    // The icon's picture; null when there is none.
    const QVariant& Picture() const { return m_picture; }

    // Writes the name line; an empty name removes it, so that the default shows.
    void SetName(const QString& name);

    enum class IconChoice { Chosen, Unreadable, NoPicture };
    // Reads a bitmap or icon file for the icon line; errorText tells why an
    // unreadable file could not be read.
    IconChoice ChooseIcon(const QString& fileName, QString& errorText);
    void ClearIcon();

    // Makes a chosen icon file one of the script's stored files (equal data
    // already stored is used instead) and removes the icon's former file when
    // nothing in the script names it any more. False when the icon could not
    // be stored; the script then has no icon line.
    [[nodiscard]] bool StoreIcon(DocumentResources& resources);

private:
    // Reads both lines again after the text changed.
    void Reread();

    QString m_script;
    QString m_defaultName;
    clsStoredFilesByt& m_files;
    const clsPragmaData& m_pictures;
    PragmaTextLocation m_name;
    PragmaIconLocation m_icon;
    QVariant m_picture;
    QByteArray m_newIcon;
    QString m_newIconFile;
    // The resource of the icon line when the set-up began.
    QString m_initialResource;
};
