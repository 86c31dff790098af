#pragma once
// The modeless Find and Replace dialog: the text to find, the replacement,
// whole word, match case and direction, and a button per request.

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmFind final : public QDialog {
    Q_OBJECT
public:
    // The dialog's choices and requests, as their flags are numbered.
    enum Flag : int32_t {
        FR_DOWN = 0x1,
        FR_WHOLEWORD = 0x2,
        FR_MATCHCASE = 0x4,
        FR_FINDNEXT = 0x8,
        FR_REPLACE = 0x10,
        FR_REPLACEALL = 0x20,
        FR_HIDEWHOLEWORD = 0x10000,
    };

    // The Replace form adds the replacement and its buttons and always searches down.
    frmFind(bool replace, int32_t flags, QWidget* owner);

    void SetTexts(const QString& findWhat, const QString& replaceWith);
    QString FindWhat() const;
    QString ReplaceWith() const;
    // The choices, with the bits the caller set that are no choices.
    int32_t Flags() const;

    QLineEdit* txtFind;
    QLineEdit* txtReplace = nullptr;
    QCheckBox* chkWholeWord;
    QCheckBox* chkMatchCase;
    QRadioButton* optUp = nullptr;
    QRadioButton* optDown = nullptr;
    QPushButton* cmdFindNext;
    QPushButton* cmdReplace = nullptr;
    QPushButton* cmdReplaceAll = nullptr;

signals:
    // Request is FR_FINDNEXT, FR_REPLACE or FR_REPLACEALL.
    void Requested(int32_t request);

private:
    void UpdateButtons();

    int32_t m_callerFlags;
};
