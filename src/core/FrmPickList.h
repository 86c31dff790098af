#pragma once
// The pick-list window: one choice out of a list built at run time, with
// Cancel and Cancel All when the caller offers them.

#include "core/PickFromList.h"

#include <QDialog>

#include <cstdint>

class QLabel;
class QListWidget;
class QPushButton;

class FrmPickList final : public QDialog {
    Q_OBJECT
public:
    explicit FrmPickList(QWidget* parent = nullptr);

    QPushButton* cmdCancelAll;
    QPushButton* BtnCancel;
    QPushButton* BtnOK;
    QListWidget* lstOptions;
    QLabel* lblDesc;
    // The user left the window with Cancel All.
    bool bolCancelAll = false;

    // Shows the question modally: the chosen entry's index, -1 for Cancel, -2 for Cancel All.
    int32_t Pick(const mdlGeneral::PickListRequest& request);

    // Makes this window the answer of mdlGeneral::PickFromList.
    static void Install();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Escape is the close box.
    void reject() override;

private:
    int32_t ChosenIndex() const;
    void ClearChoice();
    void BtnOK_Click();
};
