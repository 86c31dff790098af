#pragma once
// "Export HVF": writes the font as a printer font file and logs each step.

#include <QDialog>

class FontDocument;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;

class FrmExport : public QDialog {
    Q_OBJECT
public:
    explicit FrmExport(FontDocument& font, QWidget* parent = nullptr);

    QLineEdit* txtFileName;
    QCheckBox* chkForever0;
    QCheckBox* chk1013;
    QCheckBox* ChkOp;
    QPlainTextEdit* TxTe;
    // The character being packed.
    QProgressBar* PrgExport;

    void BtnSelectFile_Click();
    void BtnBegin_Click();
    void AddText(const QString& text);

private:
    FontDocument& m_font;
};
