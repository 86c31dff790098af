#include "mainwindow/WindowFade.h"

#include "platform/MessageBoxDialog.h"
#include "platform/WindowOpacity.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace WindowFade {

bool Possible(const SplashFade::Rule& rule)
{
    if (!platform::HasDisplay() || !platform::WindowOpacityShown())
        return false;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen && SplashFade::FadeOption(screen->depth(), rule);
}

void SetAlpha(QWidget& window, int alpha)
{
    window.setWindowOpacity(alpha / 255.0);
    window.repaint();
}

uint8_t MeasureStep(QWidget& window, const SplashFade::Rule& rule)
{
    QElapsedTimer timer;
    timer.start();
    for (int pass = 0; pass < 4; ++pass)
        SetAlpha(window, 0);
    return SplashFade::TimedInterval(double(timer.nsecsElapsed()) / 4e9, rule);
}

void FadeIn(QWidget& window, uint8_t step)
{
    for (int alpha = 0; alpha <= 255; alpha += std::max<int>(step, 1))
        SetAlpha(window, alpha);
    SetAlpha(window, 255);
}

void FadeOut(QWidget& window, uint8_t step)
{
    for (int alpha = 255; alpha >= 0; alpha -= std::max<int>(step, 1))
        SetAlpha(window, alpha);
    SetAlpha(window, 0);
}

} // namespace WindowFade
