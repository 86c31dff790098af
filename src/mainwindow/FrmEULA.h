#pragma once
// The licence agreement of the Help menu, shown modally.

#include <QDialog>

class QPushButton;
class QTextBrowser;

class FrmEULA final : public QDialog {
    Q_OBJECT
public:
    explicit FrmEULA(QWidget* parent = nullptr);

    QTextBrowser* RichTextBox1;
    QPushButton* CmdClose;
};
