#include "options/OptionsPrinterSetupPage.h"

#include "core/clsGlobalObjects.h"
#include "core/mdlError.h"
#include "options/OptionsContext.h"
#include "options/OptionsMainWindow.h"
#include "options/PrinterPicture.h"
#include "options/PrinterSetup.h"
#include "platform/MessageBox.h"
#include "printer/clsPrinter.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QVBoxLayout>

OptionsPrinterSetupPage::OptionsPrinterSetupPage(OptionsContext& context, QWidget* parent)
    : OptionsPage(context, parent),
      lblChoosePrinter(new QLabel(QStringLiteral("Choose the printer connected to your system:"))),
      cboPrinter(new QComboBox),
      lblWidth(new QLabel(QStringLiteral("Width Selection:"))),
      cboWidth(new QComboBox),
      imgPrinterImage(new QLabel),
      lblGUID(new QLabel(QStringLiteral("GUID:"))),
      txtGUID(new QLineEdit)
{
    lblChoosePrinter->setObjectName(QStringLiteral("lblChoosePrinter"));
    cboPrinter->setObjectName(QStringLiteral("cboPrinter"));
    cboPrinter->setToolTip(QStringLiteral("After choosing a printer, its picture will appear in the box below"));
    lblWidth->setObjectName(QStringLiteral("lblWidth"));
    cboWidth->setObjectName(QStringLiteral("cboWidth"));
    imgPrinterImage->setObjectName(QStringLiteral("imgPrinterImage"));
    imgPrinterImage->setAlignment(Qt::AlignCenter);
    lblGUID->setObjectName(QStringLiteral("lblGUID"));
    txtGUID->setObjectName(QStringLiteral("txtGUID"));
    txtGUID->setReadOnly(true);

    auto* widthRow = new QHBoxLayout;
    widthRow->addWidget(lblWidth);
    widthRow->addWidget(cboWidth);
    widthRow->addStretch();
    auto* guidRow = new QHBoxLayout;
    guidRow->addWidget(lblGUID);
    guidRow->addWidget(txtGUID, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblChoosePrinter);
    layout->addWidget(cboPrinter);
    layout->addLayout(widthRow);
    layout->addWidget(imgPrinterImage, 1);
    layout->addLayout(guidRow);
    // Without a picture the rows stay together at the top.
    layout->addStretch();

    connect(cboPrinter, &QComboBox::activated, this, &OptionsPrinterSetupPage::cboPrinter_Click);
    connect(cboWidth, &QComboBox::activated, this, &OptionsPrinterSetupPage::cboWidth_Click);
}

void OptionsPrinterSetupPage::Fill()
{
    cboPrinter->clear();
    cboPrinter->addItems(PrinterSetup(Context().globals).PrinterNames());
}

void OptionsPrinterSetupPage::Shown(int)
{
    const PrinterSetup setup(Context().globals);
    const int32_t remembered = setup.RememberedIndex();
    if (remembered < 0 || !Context().globals.objCurrentPrinter) {
        platform::MsgBox(QStringLiteral("A problem has occurred with the Quorvel with regard to the currently "
                                        "available printer profiles. Please save your work, exit the Quorvel, and "
                                        "re-launch it."));
        return;
    }
    cboPrinter->setCurrentIndex(remembered);
    const PrinterSetup::WidthList widths = setup.Widths();
    ShowCurrentPrinter(widths.Entries, widths.Selected);
}

void OptionsPrinterSetupPage::cboPrinter_Click(int index)
{
    if (!Context().gate.IsOpen() || index < 0)
        return;
    mdlError::Trapped(QStringLiteral("Options:cboPrinter.Click"), [this, index] {
        PrinterSetup setup(Context().globals);
        const QString failure = setup.ChoosePrinter(index);
        if (!failure.isEmpty()) {
            platform::MsgBox(failure);
            // The list names the printer the program works with.
            cboPrinter->setCurrentIndex(setup.RememberedIndex());
            return;
        }
        const PrinterSetup::WidthList widths = setup.SettleWidth();
        Context().mainWindow.RefreshComStatus();
        ShowCurrentPrinter(widths.Entries, widths.Selected);
    });
}

void OptionsPrinterSetupPage::cboWidth_Click(int index)
{
    if (!Context().gate.IsOpen() || index < 0)
        return;
    mdlError::Trapped(QStringLiteral("Options:cboWidth.Click"), [this, index] {
        PrinterSetup(Context().globals).StoreWidth(index);
        Context().mainWindow.RefreshComStatus();
    });
}

void OptionsPrinterSetupPage::ShowCurrentPrinter(const QStringList& widths, int32_t selectedWidth)
{
    cboWidth->clear();
    cboWidth->addItems(widths);
    cboWidth->setCurrentIndex(selectedWidth);
    cboWidth->setVisible(!widths.isEmpty());
    lblWidth->setVisible(!widths.isEmpty());
    ShowPicture();
    txtGUID->setText(Context().globals.objCurrentPrinter->PrinterGUID());
}

void OptionsPrinterSetupPage::ShowPicture()
{
    const clsPrinter& current = *Context().globals.objCurrentPrinter;
    const PrinterPicture picture =
        PrinterPicture::Decode(current.GetImageHeader(), current.GetImageData(), current.PrinterImageIsCompressed());
    imgPrinterImage->clear();
    imgPrinterImage->setVisible(picture.Result() != PrinterPicture::Outcome::NoPicture);
    if (picture.Result() == PrinterPicture::Outcome::Unreadable) {
        platform::MsgBox(QStringLiteral("Unable to display printer image."));
        return;
    }
    if (picture.Result() != PrinterPicture::Outcome::Decoded)
        return;
    QImage image(picture.Width(), picture.Height(), QImage::Format_RGB32);
    for (int32_t y = 0; y < picture.Height(); ++y)
        std::copy_n(picture.Pixels().constData() + qsizetype(y) * picture.Width(), picture.Width(),
                    reinterpret_cast<uint32_t*>(image.scanLine(y)));
    imgPrinterImage->setPixmap(QPixmap::fromImage(image));
}
