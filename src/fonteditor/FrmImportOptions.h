#pragma once
// "Import HVF Options": previews a printer font file's characters under the
// chosen decoding options before it is imported. It shows the bytes it is
// given, read once by the caller, which imports the same bytes.

#include "HvfPreview.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;

class FrmImportOptions : public QDialog {
    Q_OBJECT
public:
    // bytes: the file's contents, as they are to be imported.
    FrmImportOptions(const QString& fileName, const QByteArray& bytes, QWidget* parent = nullptr);

    QString FileName;
    // True once the window was left with OK.
    bool Success = false;

    QLabel* lblName;
    QLabel* lblPitch;
    QLabel* lblWide;
    QLabel* lblHigh;
    QListWidget* lstChars;
    QLabel* lblCWide;
    QLabel* lblYH;
    QLabel* lblYS;
    QLabel* lblEmpty;
    QPlainTextEdit* TxtCharView;
    QCheckBox* Check2;
    QCheckBox* Check3;
    QCheckBox* Check4;
    QCheckBox* Check5;
    QRadioButton* Option1;
    QRadioButton* Option2;

    void DrawCharacter();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    // Shows the font's record and draws the selected character.
    void ShowFont();

    const QByteArray m_bytes;
    const std::optional<HvfPreview::Header> m_header;
};
