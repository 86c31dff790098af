#include "editor/frmProgress.h"

#include "core/FileLoadProgress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

frmProgress::frmProgress(QWidget* parent)
    : QDialog(parent),
      cmdCancel(new QPushButton(QStringLiteral("Cancel"))),
      lblSup(new QLabel),
      lblProgress(new QLabel),
      prgBar(new QProgressBar)
{
    setWindowTitle(QStringLiteral("Progress"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSup);
    layout->addWidget(lblProgress);
    layout->addWidget(prgBar);
    layout->addWidget(cmdCancel, 0, Qt::AlignRight);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { bolCancel = true; });
}

namespace {

// The load shows its own window and keeps input from the window that was
// active when it started, which gets its enabled state back when the load ends.
class FileLoadWindow final : public FileLoadProgress {
public:
    FileLoadWindow() : m_owner(QApplication::activeWindow()), m_ownerWasEnabled(m_owner && m_owner->isEnabled()) {}
    ~FileLoadWindow() override
    {
        if (m_owner)
            m_owner->setEnabled(m_ownerWasEnabled);
    }

    void Show(const QString& text, int32_t blocks) override
    {
        if (m_owner)
            m_owner->setEnabled(false);
        m_window.lblProgress->setText(text);
        m_window.prgBar->setMaximum(blocks);
        m_window.show();
        if (m_owner)
            m_window.move(m_owner->geometry().center() - m_window.rect().center());
    }
    bool CancelRequested() override
    {
        QCoreApplication::processEvents();
        return m_window.bolCancel;
    }
    void SetProgress(int32_t remainingBlocks, const QString& speed) override
    {
        m_window.prgBar->setValue(remainingBlocks);
        m_window.lblSup->setText(speed);
    }

private:
    QPointer<QWidget> m_owner;
    bool m_ownerWasEnabled;
    // Not a child of the owner: disabling the owner would disable its Cancel.
    frmProgress m_window;
};

} // namespace

void frmProgress::InstallFileLoads()
{
    mdlFileFunctions::SetFileLoadProgressFactory([] { return std::make_unique<FileLoadWindow>(); });
}

// Every showing starts a fresh operation. Activation is no such moment: the
// window gains it again after the click on Cancel.
void frmProgress::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    bolCancel = false;
    lblSup->clear();
}

void frmProgress::closeEvent(QCloseEvent* event)
{
    if (event->spontaneous()) {
        bolCancel = true;
        event->ignore();
        return;
    }
    done(QDialog::Rejected);
    event->accept();
}

void frmProgress::reject() { bolCancel = true; }
