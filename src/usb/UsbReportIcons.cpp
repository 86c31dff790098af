#include "usb/UsbReportIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace {

QIcon Drawn(const std::function<void(QPainter&)>& draw)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return QIcon(pixmap);
}

void Computer(QPainter& p)
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(200, 220, 255));
    p.drawRect(QRectF(1.5, 1.5, 13, 9));
    p.setBrush(Qt::gray);
    p.drawRect(QRectF(4.5, 12.5, 7, 2));
}

void Trident(QPainter& p, const QColor& colour)
{
    p.setPen(QPen(colour, 1.2));
    p.drawLine(QPointF(3, 8), QPointF(13, 8));
    p.drawLine(QPointF(6, 8), QPointF(9, 4.5));
    p.drawLine(QPointF(9, 4.5), QPointF(11, 4.5));
    p.drawLine(QPointF(7, 8), QPointF(9.5, 11));
    p.drawLine(QPointF(9.5, 11), QPointF(11, 11));
    p.drawLine(QPointF(13, 6.5), QPointF(13, 9.5));
}

void Badge(QPainter& p, bool multiInterface)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 4, 4);
    Trident(p, Qt::white);
    if (multiInterface) {
        QFont font = p.font();
        font.setPixelSize(6);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 9, 16, 7), Qt::AlignCenter, QStringLiteral("MI"));
    }
}

void Connector(QPainter& p, const QColor& colour, bool lines)
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(colour);
    p.drawRect(QRectF(1.5, 4.5, 13, 7));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 6.5, 9, 3));
    if (lines) {
        p.setPen(QPen(colour.darker(), 1));
        p.drawLine(QPointF(4, 1.5), QPointF(12, 1.5));
        p.drawLine(QPointF(4, 14.5), QPointF(12, 14.5));
    }
}

void Plug(QPainter& p)
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::lightGray);
    p.drawRect(QRectF(1.5, 5.5, 6, 5));
    p.setBrush(Qt::darkGray);
    p.drawRect(QRectF(7.5, 4.5, 5, 7));
    p.drawLine(QPointF(12.5, 8), QPointF(15.5, 8));
}

} // namespace

QHash<QString, QIcon> UsbReportIcons()
{
    return {
        {QStringLiteral("I1"), Drawn(Computer)},
        {QStringLiteral("I2"), Drawn([](QPainter& p) { Badge(p, false); })},
        {QStringLiteral("I3"), Drawn([](QPainter& p) { Connector(p, Qt::black, false); })},
        {QStringLiteral("I4"), Drawn([](QPainter& p) { Connector(p, Qt::red, false); })},
        {QStringLiteral("cI4"), Drawn([](QPainter& p) { Connector(p, QColor(0, 160, 0), false); })},
        {QStringLiteral("I5"), Drawn([](QPainter& p) { Connector(p, QColor(0, 160, 0), true); })},
        {QStringLiteral("I6"), Drawn([](QPainter& p) { Badge(p, true); })},
        {QStringLiteral("I7"), Drawn(Plug)},
    };
}
