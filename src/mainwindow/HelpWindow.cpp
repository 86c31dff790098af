#include "mainwindow/HelpWindow.h"

#include "editor/modCmnDlgPositionHook.h"
#include "mainwindow/HelpTopics.h"
#include "platform/WindowUnits.h"

#include <QApplication>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {
// Narrower than this the pages are no longer readable: the window overlaps the box instead.
constexpr int kNarrowestPage = 320;
constexpr int kGap = 8;

// The window manager's frame around the window's client area. Just after a
// window is shown the window manager may not have told its frame yet, and the
// frame given then does not hold the window (a box met by F1 at once had one of
// 1 x 1 pixels): that counts as no frame.
QMargins FrameOf(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    if (!frame.contains(client))
        return {};
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}
} // namespace

HelpWindow::HelpWindow(QWidget* owner) : QWidget(nullptr, Qt::Window), txtPage(new QTextBrowser(this)), m_owner(owner)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Quorvel Help"));
    txtPage->setObjectName(QStringLiteral("txtPage"));
    txtPage->setOpenExternalLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(txtPage);
    resize(platform::PixelsFromTwips(9000), platform::PixelsFromTwips(8000));
}

void HelpWindow::ShowTopic(int32_t context)
{
    txtPage->setSource(QUrl(HelpTopics::TopicUrl(context)));
    Present();
}

void HelpWindow::ShowPage(const QString& html)
{
    txtPage->setHtml(html);
    Present();
}

void HelpWindow::Present()
{
    QWidget* box = QApplication::activeModalWidget();
    if (box == this)
        box = nullptr;
    if (!isVisible() && !box)
        modCmnDlgPositionHook::CentreDialog(*this, m_owner);
    // A window that belongs to the box stays in front of it, whatever the
    // window manager stacks on top; the window system learns whom a window
    // belongs to when it is shown.
    winId();
    QWindow* belongsTo = box ? box->windowHandle() : nullptr;
    if (windowHandle()->transientParent() != belongsTo) {
        hide();
        windowHandle()->setTransientParent(belongsTo);
    }
    if (box && box->screen()) {
        const QMargins frame = isVisible() ? FrameOf(*this) : FrameOf(*box);
        const QRect placed =
            BesideBox(box->geometry() + FrameOf(*box), geometry() + frame, box->screen()->availableGeometry());
        setGeometry(placed - frame);
    }
    show();
    // Showing a window without a parent widget clears whom it belongs to.
    windowHandle()->setTransientParent(belongsTo);
    raise();
    activateWindow();
}

QRect HelpWindow::BesideBox(const QRect& box, const QRect& window, const QRect& screen)
{
    const int roomLeft = box.left() - kGap - screen.left();
    const int roomRight = screen.right() - box.right() - kGap;
    const bool right = roomRight >= window.width() || roomRight >= roomLeft;
    const int room = right ? roomRight : roomLeft;
    const int width = room >= window.width() ? window.width() : std::max(room, kNarrowestPage);
    const int left = right ? box.right() + 1 + kGap : box.left() - kGap - width;
    const int height = std::min(window.height(), screen.height());
    const int top = std::clamp(box.top(), screen.top(), screen.bottom() + 1 - height);
    return {std::clamp(left, screen.left(), std::max(screen.left(), screen.right() + 1 - width)), top, width, height};
}
