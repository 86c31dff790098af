#pragma once
// Shows the modeless Find or Replace dialog for an owner window and turns its
// requests into events; the owner does the searching. One dialog at a time;
// the texts last entered are offered again when a dialog opens without one.

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>

class frmFind;
class QWidget;

class clsFindReplace final : public QObject {
    Q_OBJECT
public:
    // The longest text the dialog keeps.
    static constexpr int32_t MaxTextLength = 511;

    explicit clsFindReplace(QObject* parent = nullptr);
    ~clsFindReplace() override;

    // True when the dialog was shown.
    bool VBFindText(QWidget* hWndOwner, const QString& sFindWhat, int32_t eFlags);
    bool VBReplaceText(QWidget* hWndOwner, const QString& sReplaceWhat, const QString& sReplaceWith, int32_t eFlags);
    void CloseDialog();
    // The open dialog, or none.
    frmFind* hWndDialog() const { return m_dialog; }

signals:
    void FindNext(const QString& sToFind, int32_t eFlags);
    void Replace(const QString& sToReplace, const QString& sReplaceWith, int32_t eFlags);
    void ReplaceAll(const QString& sToReplace, const QString& sReplaceWith, int32_t eFlags);

private:
    bool Open(bool replace, QWidget* owner, const QString& findWhat, const QString& replaceWith, int32_t flags);
    void Request(int32_t request);

    QPointer<frmFind> m_dialog;
    QString m_findBuffer;
    QString m_replaceBuffer;
};
