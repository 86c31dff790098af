#pragma once
// The poll status window: the sixteen bits of the printer's two status bytes,
// each a box with its meaning for the printer family.

#include "ExchangeDialog.h"

#include <QList>

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class clsCommuncation;
class clsPrinter;

class frmPollStatus final : public ExchangeDialog {
    Q_OBJECT
public:
    frmPollStatus(clsCommuncation& connection, std::shared_ptr<clsPrinter> printer, const QString& printerName,
                  QWidget* parent = nullptr);

    // The family's group; hidden for a family without one.
    QGroupBox* Frame1;
    QList<QCheckBox*> chkStatus;
    QLabel* lblNote;
    QPushButton* cmdPoll;
    QPushButton* cmdClose;

protected:
    void FirstShown() override;
    void SetControlsEnabled(bool enabled) override;

private:
    int32_t Family() const;
    void cmdPoll_Click();

    std::shared_ptr<clsPrinter> m_printer;
};
