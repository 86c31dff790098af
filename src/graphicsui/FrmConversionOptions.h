#pragma once
// The options of the graphics conversion window for the selected output kind:
// the logotype number and name, or the header and footer script texts. They
// are checked, and stored, whenever the dialog closes.

#include "graphicsui/ConversionOptions.h"

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;

class FrmConversionOptions final : public QDialog {
    Q_OBJECT
public:
    // Options is read now and written when the dialog closes; it outlives the dialog.
    FrmConversionOptions(ConversionOptions& options, bool logotype, QWidget* parent = nullptr);

    QGroupBox* fraGraphics;
    QLineEdit* txtheader;
    QLineEdit* txtfooter;
    QGroupBox* fraLogotype;
    QLineEdit* txtLogonumber;
    QLineEdit* txtLogoName;
    QPushButton* CmdClose;

    // Every way out (Close, the title bar, Escape) passes the check; there is no Cancel.
    void done(int result) override;

private:
    // Stores the values that pass; false (the user told) keeps the dialog open.
    bool StoreValues();

    ConversionOptions& m_options;
    bool m_logotype;
};
