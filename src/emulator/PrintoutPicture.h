#pragma once
// The emulator window's picture of a printout: a one-bit page with one area
// marked, drawn only as far as it is in sight, so that a new page or a new mark
// converts nothing of the whole page.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>

class PrintoutPicture final : public QWidget {
public:
    explicit PrintoutPicture(QWidget* parent = nullptr);

    // Shows the page at its own size, unmarked.
    void SetPage(const QImage& page);
    const QImage& Page() const { return m_page; }
    // Covers the area with the colour, inside a black box when asked.
    void SetMark(const QRect& area, const QColor& colour, bool box);
    void ClearMark();
    // The whole page as it is drawn, mark included.
    QImage Drawn() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Draw(QPainter& painter, const QRect& area) const;

    QImage m_page;
    bool m_marked = false;
    QRect m_mark;
    QColor m_colour;
    bool m_box = false;
};
