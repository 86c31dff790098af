#pragma once
// "Improved TTF Import": previews one character of an installed typeface
// through a 2 x 2 transform built from rotation and scale, or typed in. It
// does not change the font.

#include "GlyphMatrix.h"

#include <QDialog>
#include <QFont>

#include <array>

class QComboBox;
class QImage;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class FrmBetterImport : public QDialog {
    Q_OBJECT
public:
    explicit FrmBetterImport(QWidget* parent = nullptr);

    // The largest monochrome bitmap the preview draws, rows padded to four bytes.
    static constexpr int kPreviewBytes = 32768;
    // The character drawn through the transform in black on white; empty when
    // it has no ink or does not fit the preview's bytes.
    static QImage RenderGlyph(const QFont& font, int code, const GlyphMatrix& matrix);

    QComboBox* CmbChars;
    QLabel* PicPreview;
    QLineEdit* txtSetName;
    QLineEdit* txtStyle;
    QLineEdit* txtPitch;
    QLineEdit* txtRot;
    QLineEdit* txtScX;
    QLineEdit* txtScY;
    // M11, M12, M21, M22.
    std::array<QLineEdit*, 4> MatrixBoxes;
    QPlainTextEdit* Text2;
    QPlainTextEdit* Text3;

    void BtnSelect_Click();

private:
    void TakeFont(const QFont& font);
    // Takes the four matrix boxes as the transform.
    void Go();
    // Shows the matrix and draws the preview again.
    void UpdateMatrix();
    void UpdatePreview();

    GlyphMatrix m_matrix;
    QFont m_font;
};
