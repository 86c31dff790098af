#pragma once
// "Bind and Optimize": sets character widths and heights from their dots or
// from a value, over a range of characters.

#include <QDialog>

#include <array>

class FontDocument;
class QCheckBox;
class QLineEdit;
class QRadioButton;

class FrmBind : public QDialog {
    Q_OBJECT
public:
    explicit FrmBind(FontDocument& font, QWidget* parent = nullptr);

    std::array<QRadioButton*, 7> BindOption;
    QLineEdit* txtData;
    QCheckBox* ChkIva;
    QCheckBox* ChkZeroUdef;
    QCheckBox* ChkNonDefined;
    QLineEdit* txtRange;

    void Execute_Click();

private:
    void EnableOptions();

    FontDocument& m_font;
};
