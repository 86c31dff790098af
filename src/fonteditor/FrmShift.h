#pragma once
// "Shift Characters": moves the dots of a range of characters at once.

#include <QDialog>

class FontDocument;
class QCheckBox;
class QLineEdit;

class FrmShift : public QDialog {
    Q_OBJECT
public:
    explicit FrmShift(FontDocument& font, QWidget* parent = nullptr);

    QLineEdit* txtHS;
    QLineEdit* txtVS;
    QCheckBox* chkNonDefined;
    QCheckBox* chkWrap;
    QLineEdit* txtRange;

    void Execute_Click();

private:
    FontDocument& m_font;
};
