#include "frmSplash.h"

#include "ErrorHandler.h"
#include "mainwindow/WindowFade.h"

#include <QKeyEvent>
#include <QLabel>
#include <QSysInfo>
#include <QTimer>
#include <QVBoxLayout>

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      lblVersion(new QLabel(this)),
      lblSystem(new QLabel(this)),
      lblStatus(new QLabel(this)),
      tmrHang(new QTimer(this))
{
    setObjectName(QStringLiteral("frmSplash"));
    GlyphoraError::Trap(QStringLiteral("Splash:Load"), [this] {
        setStyleSheet(QStringLiteral("background: black; color: white;"));
        auto* layout = new QVBoxLayout(this);
        auto* product = new QLabel(QStringLiteral("Glyphora"), this);
        product->setStyleSheet(QStringLiteral("font-size: 28pt; color: yellow;"));
        layout->addWidget(product);
        layout->addWidget(new QLabel(QStringLiteral("Kiosk Printer"), this));
        lblVersion->setObjectName(QStringLiteral("lblVersion"));
        lblSystem->setObjectName(QStringLiteral("lblSystem"));
        lblStatus->setObjectName(QStringLiteral("lblStatus"));
        lblVersion->setText(QStringLiteral("Version ") +
                            VersionText(QV_VERSION_MAJOR, QV_VERSION_MINOR, QV_VERSION_REVISION));
        lblSystem->setText(QSysInfo::prettyProductName());
        for (QLabel* label : {lblVersion, lblSystem, lblStatus})
            layout->addWidget(label);
    });
    tmrHang->setSingleShot(true);
    tmrHang->setInterval(1500);
    connect(tmrHang, &QTimer::timeout, this,
            [this] { GlyphoraError::Trap(QStringLiteral("Splash:tmrHangTimer"), [this] { GetOut(); }); });
}

QString frmSplash::VersionText(int major, int minor, int revision)
{
    QString text = QStringLiteral("%1.%2").arg(major).arg(minor);
    if (revision != 0)
        text += QStringLiteral(".%1").arg(revision);
    return text + QChar(0x03B2);
}

void frmSplash::GetOut()
{
    GlyphoraError::Trap(QStringLiteral("Splash:GetOut"), [this] {
        if (lngFadeOption && bytTimedInterval > 0)
            WindowFade::FadeOut(*this, bytTimedInterval);
        bolForceStayOpen = false;
        tmrHang->stop();
        close();
    });
}

void frmSplash::StartHangTimer() { tmrHang->start(); }

void frmSplash::ShowFading()
{
    GlyphoraError::Trap(QStringLiteral("Splash:Load"), [this] {
        lngFadeOption = WindowFade::Possible(SplashFade::kGlyphora);
        if (!lngFadeOption) {
            show();
            return;
        }
        WindowFade::SetAlpha(*this, 0);
        show();
        bytTimedInterval = WindowFade::MeasureStep(*this, SplashFade::kGlyphora);
        WindowFade::FadeIn(*this, bytTimedInterval);
    });
}

void frmSplash::FadeOut(QWidget& window, uint8_t step) { WindowFade::FadeOut(window, step); }

void frmSplash::SetStatus(const QString& text) { lblStatus->setText(text); }

void frmSplash::mousePressEvent(QMouseEvent*)
{
    if (!bolForceStayOpen)
        GetOut();
}

void frmSplash::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && !bolForceStayOpen)
        GetOut();
}
