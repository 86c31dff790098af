#pragma once
// The poll status window: the sixteen bits of the printer's two status bytes,
// each a box with its meaning for the printer family.

#include <QDialog>
#include <QList>

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class clsCommuncation;
class clsPrinter;

class frmPollStatus final : public QDialog {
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
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    int32_t Family() const;
    void cmdPoll_Click();

    clsCommuncation& m_connection;
    std::shared_ptr<clsPrinter> m_printer;
    bool m_loaded = false;
    bool m_busy = false;
    bool m_closeRequested = false;
};
