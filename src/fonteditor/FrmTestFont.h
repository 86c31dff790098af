#pragma once
// "Test font in printer": finds a free font slot in a kiosk printer, uploads
// the font, prints the test paragraph and erases font slots.

#include "PrinterFontTest.h"

#include <QDialog>

#include <functional>

class FontDocument;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace platform {
class DevicePortIO;
}

class FrmTestFont : public QDialog {
    Q_OBJECT
public:
    explicit FrmTestFont(FontDocument& font, QWidget* parent = nullptr);
    ~FrmTestFont() override;

    QRadioButton* Opt68;
    QRadioButton* opt3410;
    QRadioButton* Opt3430;
    QRadioButton* Opt8k;
    QCheckBox* ChkSlow;
    QRadioButton* OptPara;
    QRadioButton* OptSer;
    QComboBox* cmbPorts;
    QComboBox* cmbBaud;
    QComboBox* CmbHands;
    QComboBox* CMBParity;
    QComboBox* CmbDataBits;
    QLineEdit* txtFreeFont;
    QPushButton* BtnFindFree;
    QProgressBar* progress;

    void ListPorts(bool parallel, bool serial);
    void BtnFindFree_Click();
    void BtnUL_Click();
    void BtnParTest_Click();
    void BtnEraseAll_Click();
    void BtnErase4_Click();

private:
    PrinterFontTest::Model ChosenModel() const;
    PrinterFontTest::PortChoice ChosenPort() const;
    void ChooseModel(PrinterFontTest::Model model);
    // Opens the chosen port, or says that it did not open.
    bool OpenOrReport();
    // Opens the port, sends, closes; reports a port that did not open or take everything.
    bool SendOnPort(const std::function<bool()>& send);
    // Sends the command and asks for patience while the printer works.
    void SendAndWait(const QByteArray& command);

    FontDocument& m_font;
    platform::DevicePortIO* IO1;
    PrinterFontTest m_test;
};
