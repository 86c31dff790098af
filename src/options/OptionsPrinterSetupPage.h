#pragma once
// The Printer Setup page: the printer profile, its width and its picture.

#include "options/OptionsPage.h"

class QComboBox;
class QLabel;
class QLineEdit;

class OptionsPrinterSetupPage final : public OptionsPage {
    Q_OBJECT
public:
    explicit OptionsPrinterSetupPage(OptionsContext& context, QWidget* parent = nullptr);

    // Lists the printer profiles.
    void Fill() override;
    // Selects the remembered printer and shows the current printer's widths,
    // picture and GUID; showing the page loads and stores nothing.
    void Shown(int previousTab) override;

    QLabel* lblChoosePrinter;
    QComboBox* cboPrinter;
    QLabel* lblWidth;
    QComboBox* cboWidth;
    QLabel* imgPrinterImage;
    QLabel* lblGUID;
    QLineEdit* txtGUID;

private:
    void cboPrinter_Click(int index);
    void cboWidth_Click(int index);
    void ShowCurrentPrinter(const QStringList& widths, int32_t selectedWidth);
    void ShowPicture();
};
