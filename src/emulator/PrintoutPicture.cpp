#include "PrintoutPicture.h"

#include <QPaintEvent>
#include <QPainter>

PrintoutPicture::PrintoutPicture(QWidget* parent) : QWidget(parent)
{
    // The page covers the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PrintoutPicture::SetPage(const QImage& page)
{
    m_page = page;
    m_marked = false;
    resize(m_page.size());
    update();
}

void PrintoutPicture::SetMark(const QRect& area, const QColor& colour, bool box)
{
    m_marked = true;
    m_mark = area;
    m_colour = colour;
    m_box = box;
    update();
}

void PrintoutPicture::ClearMark()
{
    m_marked = false;
    update();
}

QImage PrintoutPicture::Drawn() const
{
    QImage drawn(m_page.size(), QImage::Format_RGB32);
    QPainter painter(&drawn);
    Draw(painter, drawn.rect());
    return drawn;
}

void PrintoutPicture::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    Draw(painter, event->rect());
}

void PrintoutPicture::Draw(QPainter& painter, const QRect& area) const
{
    painter.drawImage(area.topLeft(), m_page, area);
    if (!m_marked)
        return;
    if (m_box) {
        painter.setPen(Qt::black);
        painter.drawRect(m_mark);
    }
    painter.fillRect(m_mark, m_colour);
}
