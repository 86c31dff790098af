#pragma once
// Fades a window in and out on the screen, at a step its splash rule measures.

#include "mainwindow/SplashFade.h"

#include <cstdint>

class QWidget;

namespace WindowFade {

// Whether a fade by this rule can be seen here: platforms that draw nowhere,
// or draw no window's opacity, or whose screen is too shallow, show none.
bool Possible(const SplashFade::Rule& rule);

// Sets the window's alpha (0 transparent to 255 opaque) and paints it at once.
void SetAlpha(QWidget& window, int alpha);
// Four repaints at alpha 0 tell what one costs on this display: the step that
// makes a fade take about half a second here.
uint8_t MeasureStep(QWidget& window, const SplashFade::Rule& rule);
// From transparent to opaque, and back, by step; each ends exactly there.
void FadeIn(QWidget& window, uint8_t step);
void FadeOut(QWidget& window, uint8_t step);

} // namespace WindowFade
