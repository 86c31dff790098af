#pragma once
// The scan graph's picture: paper sensor images drawn one after another into a
// persistent image, a grey band and a curve of the levels over level and
// distance scales. It is drawn once per image and never redrawn from the data.

#include "SensorImage.h"

#include <QImage>
#include <QString>

#include <cstdint>

class ScanPicture {
public:
    static constexpr int32_t kVisibleWidth = 296;
    static constexpr int32_t kHeight = 168;
    // No picture grows wider than a scroll bar can reach.
    static constexpr int32_t kMaxWidth = 32767;

    ScanPicture();

    // Appends the image's samples at the end of the graph; with startAfresh the
    // graph is cleared first and keeps its width, so that a longer image is cut
    // off. A direct band shows the samples as they are, otherwise inverted.
    // False when the graph cannot grow that wide (nothing is drawn).
    [[nodiscard]] bool Draw(const SensorImage& image, bool startAfresh, bool direct);
    // An empty graph of the visible width.
    void Clear();

    // Where the next image starts; 0 while the graph is empty.
    int32_t ScanEndX() const { return m_scanEndX; }
    const QImage& Image() const { return m_image; }
    // The level and position under picture column x; empty on an empty graph.
    QString Readout(int32_t x) const;
    // "Calibration Image 37mm 14-12-2026.bmp" for today's date.
    QString ProposedFileName() const;
    // Writes the picture as a Windows bitmap; empty when it did, otherwise why not.
    [[nodiscard]] QString Save(const QString& path) const;

private:
    void Widen(int32_t width);
    void DrawScales(int32_t endX);
    void DrawCurve(const SensorImage& image);
    void DrawBand(const SensorImage& image, bool direct);

    QImage m_image;
    int32_t m_scanEndX = 0;
    int32_t m_penX = 0;
    int32_t m_penY = 0;
};
