#pragma once
// A read-only text window: the upload window's report on one of its files.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class frmFileInformation final : public QDialog {
    Q_OBJECT
public:
    explicit frmFileInformation(QWidget* parent = nullptr);

    QPlainTextEdit* txtInfo;
    QPushButton* cmdClose;
};
