#pragma once
// "Import Installed Font": draws a typeface installed on this system (as
// fontconfig lists them) character by character into the font.

#include <QDialog>
#include <QFont>

#include <array>

class FontDocument;
class QLabel;
class QCheckBox;
class QLineEdit;
class QPushButton;

class FrmImport : public QDialog {
    Q_OBJECT
public:
    // markers receives the rows of the top line, the lower-case marker and the baseline.
    FrmImport(FontDocument& font, std::array<int, 3>& markers, QWidget* parent = nullptr);

    QLineEdit* TxtFontName;
    QLineEdit* txtRange;
    QLineEdit* txtHMult;
    QLineEdit* txtVMult;
    QCheckBox* ChrOvr;
    std::array<QPushButton*, 2> btnbegin;
    QPushButton* btnexit;
    QLabel* txtStatus;
    QLabel* txtTime;
    QLabel* PicConvert;

    void BtnSelectFont_Click();
    // Takes the typeface the font dialog chose.
    void SetSourceFont(const QFont& font);
    void btnbegin_Click();
    bool Converting() const { return m_converting; }

protected:
    void reject() override;

private:
    // Asks whether to abandon a running conversion; sets the stop flag on Yes.
    void AskStop();

    FontDocument& m_font;
    std::array<int, 3>& m_markers;
    QFont m_sourceFont;
    bool m_fontChosen = false;
    bool m_converting = false;
    bool m_stop = false;
};
