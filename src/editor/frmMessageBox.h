#pragma once
// The program's own modal message box: a question with Yes, No, Cancel, Yes to
// All and No to All, and the script runtime error box that shows the script
// with the failing text selected.

#include "platform/MessageBox.h"

#include <QDialog>
#include <QIcon>

#include <cstdint>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class frmMessageBox final : public QDialog {
    Q_OBJECT
public:
    explicit frmMessageBox(QWidget* parent = nullptr);

    // Answers 6 Yes, 7 No or 2 Cancel; bolAllPicked tells whether a "to All"
    // button gave it. Closing the box any other way is Cancel, so that no
    // unsaved work is discarded by it.
    int32_t YesNoCancel(const QString& strText, const QString& strTitle, bool& bolAllPicked, QWidget* objCenterOn);
    // Answers 1 OK or 6 Reveal In Script (closing the box otherwise is OK);
    // Help, offered with a help context, opens its topic and leaves the box open.
    // The selection counts the script's line breaks as CR LF.
    int32_t ScriptErrorBox(const QString& strText, const QString& strTitle, const QString& strScriptText,
                           const QString& strLastErrorCallStack, int32_t lngStartSel, int32_t lngSelLen,
                           bool bolRevealOption, QWidget* objCenterOn, int32_t lngHelpContext = platform::kNoHelp);

    // The program's message boxes, with these two kinds shown by this window.
    static void Install();

    QLabel* lblMessage;
    QWidget* fraButtons;
    QPushButton* cmdYes;
    QPushButton* cmdNo;
    QPushButton* cmdCancel;
    QPushButton* cmdYesToAll;
    QPushButton* cmdNoToAll;
    QWidget* picOKHelp;
    QPushButton* cmdOkErr;
    QPushButton* cmdReveal;
    QPushButton* cmdHelp;
    QPlainTextEdit* txtError;

public slots:
    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Answer(int32_t answer, bool toAll = false);
    // Places the message beside the icon; returns where the content below it starts (twips).
    int32_t PlaceMessage(const QString& strText);
    void PlaceWindow(int32_t widthTwips, int32_t heightTwips, QWidget* objCenterOn);
    int32_t Run();

    int32_t m_answer = 0;
    int32_t m_closeAnswer = 0;
    bool m_toAll = false;
    int32_t m_helpContext = 0;
    QIcon m_icon;
};
