#pragma once
// "Character Canvas Size": chooses the part of every character that may be edited.

#include <QDialog>

class FontDocument;
class QLineEdit;
class QRadioButton;

class FrmCharSize : public QDialog {
    Q_OBJECT
public:
    explicit FrmCharSize(FontDocument& font, QWidget* parent = nullptr);

    QRadioButton* optLarge;
    QRadioButton* optMedium;
    QRadioButton* optSmall;
    QRadioButton* optCustom;
    QLineEdit* txtX;
    QLineEdit* txtY;

    void cmdOk_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    FontDocument& m_font;
};
