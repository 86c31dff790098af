#include "mainwindow/frmSplash.h"

#include "core/GeneralUtilities.h"
#include "core/clsGlobalObjects.h"
#include "core/mdlError.h"
#include "mainwindow/WindowFade.h"
#include "platform/WindowUnits.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace Quorvel {
namespace {
using platform::PixelsFromTwips;

constexpr int32_t kWidth = 7665;
constexpr int32_t kHeight = 5535;

void Place(QWidget* widget, int32_t left, int32_t top, int32_t width, int32_t height)
{
    widget->setGeometry(PixelsFromTwips(left), PixelsFromTwips(top), PixelsFromTwips(width), PixelsFromTwips(height));
}

QFont Tahoma(double points)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(points);
    return font;
}

void Style(QLabel* label, const QString& name, double points, const QColor& colour, Qt::Alignment alignment)
{
    label->setObjectName(name);
    label->setFont(Tahoma(points));
    label->setAlignment(alignment);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setAttribute(Qt::WA_TranslucentBackground);
}

// The program's picture: its name on a dark gradient, with room for the labels.
QPixmap SplashPicture()
{
    QPixmap picture(PixelsFromTwips(kWidth), PixelsFromTwips(kHeight));
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 0, picture.height());
    gradient.setColorAt(0, QColor(18, 32, 56));
    gradient.setColorAt(1, QColor(4, 8, 16));
    painter.fillRect(picture.rect(), gradient);
    painter.setPen(QColor(236, 240, 240));
    painter.setFont(Tahoma(36));
    painter.drawText(QRect(0, PixelsFromTwips(2700), picture.width(), PixelsFromTwips(900)), Qt::AlignCenter,
                     QStringLiteral("Quorvel"));
    painter.setPen(QColor(148, 163, 163));
    painter.setFont(Tahoma(11));
    painter.drawText(QRect(0, PixelsFromTwips(3600), picture.width(), PixelsFromTwips(400)), Qt::AlignCenter,
                     QStringLiteral("Kiosk and label printer workbench"));
    return picture;
}
} // namespace

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      imgSplash(new QLabel(this)),
      lblVersion(new QLabel(QStringLiteral("Version #.#.#"), this)),
      LblWinVer(new QLabel(this)),
      lblstatus(new QLabel(this)),
      tmrhangtimer(new QTimer(this))
{
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(PixelsFromTwips(kWidth), PixelsFromTwips(kHeight));
    imgSplash->setObjectName(QStringLiteral("imgSplash"));
    imgSplash->setPixmap(SplashPicture());
    Place(imgSplash, 0, 0, kWidth, kHeight);
    const QColor grey(148, 163, 163);
    Style(lblVersion, QStringLiteral("lblVersion"), 14.25, grey, Qt::AlignLeft | Qt::AlignVCenter);
    Place(lblVersion, 300, 4980, 7065, 360);
    Style(LblWinVer, QStringLiteral("LblWinVer"), 8.25, QColor(192, 192, 0), Qt::AlignCenter);
    Place(LblWinVer, 285, 1785, 5955, 900);
    Style(lblstatus, QStringLiteral("lblstatus"), 14.25, grey, Qt::AlignLeft | Qt::AlignVCenter);
    lblstatus->move(PixelsFromTwips(300), PixelsFromTwips(4380));
    tmrhangtimer->setObjectName(QStringLiteral("tmrhangtimer"));
    tmrhangtimer->setInterval(1500);
    tmrhangtimer->setSingleShot(true);
    connect(tmrhangtimer, &QTimer::timeout, this,
            [this] { mdlError::Trapped(QStringLiteral("Splash:tmrHangTimer"), [this] { GetOut(); }); });
}

void frmSplash::Form_Load(QWidget* mainWindow)
{
    mdlError::Trapped(QStringLiteral("Splash:Load"), [&] {
        m_mainWindow = mainWindow;
        lblVersion->setText(QStringLiteral("Version ") + clsGlobalObjects::FormattedApplicationVersion());
        QString system = mdlGeneral::WindowsName();
        if (Globals() && Globals()->DebugChecked())
            system += QStringLiteral("\r\nApplication Debugging Mode");
        LblWinVer->setText(system);
        lngFadeOption = WindowFade::Possible(SplashFade::kQuorvel) ? 1 : 0;
        if (lngFadeOption == 1)
            WindowFade::SetAlpha(*this, 0);
        CenterOn(mainWindow);
        show();
        // As the About box it takes the keys, which a splash window is never given.
        if (mainWindow)
            grabKeyboard();
        if (lngFadeOption == 0)
            return;
        // A fade takes about half a second whatever one repaint costs here.
        bytTimedInterval = WindowFade::MeasureStep(*this, SplashFade::kQuorvel);
        WindowFade::FadeIn(*this, bytTimedInterval);
    });
}

void frmSplash::SetStatus(const QString& text)
{
    lblstatus->setText(text);
    lblstatus->adjustSize();
    lblstatus->repaint();
}

void frmSplash::CenterOn(const QWidget* oCentreTo)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect target = oCentreTo ? oCentreTo->frameGeometry() : screen ? screen->availableGeometry() : QRect();
    move(target.left() + (target.width() - width()) / 2, target.top() + (target.height() - height()) / 2);
}

void frmSplash::GetOut()
{
    mdlError::Trapped(QStringLiteral("Splash:GetOut"), [this] {
        if (lngFadeOption == 1 && bytTimedInterval > 0)
            WindowFade::FadeOut(*this, bytTimedInterval);
        tmrhangtimer->stop();
        bolForceStayOpen = false;
        releaseKeyboard();
        close();
        if (m_mainWindow)
            m_mainWindow->activateWindow();
    });
}

void frmSplash::StayOnTop()
{
    overrideWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    if (QWindow* window = windowHandle())
        window->setFlags(windowFlags());
}

void frmSplash::mousePressEvent(QMouseEvent* event)
{
    // The version line is the one place a click leaves the window alone.
    if (!bolForceStayOpen && childAt(event->position().toPoint()) != lblVersion)
        GetOut();
}

void frmSplash::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
        !bolForceStayOpen)
        GetOut();
}

void frmSplash::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible() && !bolForceStayOpen)
        GetOut();
}

} // namespace Quorvel
