#pragma once
// "Font Naming Options": the name, font number and character set number the
// printer knows the font by.

#include <QDialog>

class FontDocument;
class QLineEdit;

class FrmFontName : public QDialog {
    Q_OBJECT
public:
    explicit FrmFontName(FontDocument& font, QWidget* parent = nullptr);

    QLineEdit* txtFontName;
    QLineEdit* txtNum1;
    QLineEdit* txtNum2;

    void cmdOk_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    FontDocument& m_font;
};
