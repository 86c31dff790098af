#include "FrmEdit.h"

#include "ErrorHandler.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

enum MouseKind { Down, Moved, Up };

// The picture hands its paint and mouse events to the window.
class CanvasPicture : public QWidget {
public:
    explicit CanvasPicture(FrmEdit& owner) : QWidget(&owner), m_owner(owner)
    {
        setObjectName(QStringLiteral("PicEdit"));
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override { m_owner.PaintPicture(*this); }
    void mousePressEvent(QMouseEvent* event) override { m_owner.PictureMouse(*this, *event, Down); }
    void mouseMoveEvent(QMouseEvent* event) override { m_owner.PictureMouse(*this, *event, Moved); }
    void mouseReleaseEvent(QMouseEvent* event) override { m_owner.PictureMouse(*this, *event, Up); }
    void leaveEvent(QEvent*) override { m_owner.PictureLeft(); }

private:
    FrmEdit& m_owner;
};

} // namespace

FrmEdit::FrmEdit(FontDocument& font, CanvasTools& tools, QWidget* parent)
    : QWidget(parent),
      m_font(font),
      m_tools(tools),
      m_picture(new CanvasPicture(*this)),
      HScroll(new QScrollBar(Qt::Horizontal, this)),
      VScroll(new QScrollBar(Qt::Vertical, this))
{
    setObjectName(QStringLiteral("FrmEdit"));
    HScroll->setObjectName(QStringLiteral("HScroll"));
    VScroll->setObjectName(QStringLiteral("VScroll"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_picture, 0, 0);
    layout->addWidget(VScroll, 0, 1);
    layout->addWidget(HScroll, 1, 0);
    for (QScrollBar* bar : {HScroll, VScroll}) {
        bar->setSingleStep(5);
        bar->setPageStep(20);
        connect(bar, &QScrollBar::valueChanged, this, &FrmEdit::PicEdit_Paint);
    }
    WinChange();
    UpdateTitle();
}

int FrmEdit::ScrollX() const { return HScroll->value(); }
int FrmEdit::ScrollY() const { return VScroll->value(); }

void FrmEdit::WinChange()
{
    HScroll->setMaximum(m_font.MaxX);
    VScroll->setMaximum(m_font.MaxY);
}

void FrmEdit::PicEdit_Paint()
{
    WinChange();
    UpdateTitle();
    m_picture->update();
}

void FrmEdit::UpdateTitle()
{
    const int c = m_font.CurrentChar;
    const QString character = c == 0 ? QString() : QString(QChar(c));
    setWindowTitle(QStringLiteral("Character %1 (%2) at %3%").arg(c).arg(character).arg(Zoom * 100));
}

void FrmEdit::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PicEdit_Paint();
}

void FrmEdit::closeEvent(QCloseEvent* event) { event->ignore(); }

void FrmEdit::PaintPicture(QWidget& picture)
{
    QPainter painter(&picture);
    const int z = Zoom, sx = ScrollX(), sy = ScrollY();
    const int w = picture.width(), h = picture.height();
    const int canvasRight = z * (m_font.MaxX - sx + 1), canvasBottom = z * (m_font.MaxY - sy + 1);
    painter.fillRect(picture.rect(), BackColor);
    const bool grid = GridShown && z > 1;
    if (grid) {
        painter.setPen(GridColor);
        for (int px = 0; px <= canvasRight; px += z)
            painter.drawLine(px, 0, px, canvasBottom);
        for (int py = 0; py <= canvasBottom; py += z)
            painter.drawLine(0, py, canvasRight, py);
    }
    const int inset = grid ? 1 : 0;
    const auto square = [&](int x, int y, const QColor& colour) {
        painter.fillRect((x - sx) * z + inset, (y - sy) * z + inset, z - inset, z - inset, colour);
    };
    const int c = m_font.CurrentChar;
    const int lastX = std::min(sx + w / z + 1, m_font.MaxX), lastY = std::min(sy + h / z + 1, m_font.MaxY);
    for (int y = sy; y <= lastY; ++y)
        for (int x = sx; x <= lastX; ++x)
            if (m_font.Dot(x, y, c) == FontDocument::Ink)
                square(x, y, InkColor);
    // The canvas edge and the bounds run along the right and lower edges of
    // the last column and row they enclose.
    painter.setPen(EdgeColor);
    painter.drawLine(canvasRight, 0, canvasRight, h);
    painter.drawLine(0, canvasBottom, w, canvasBottom);
    painter.setPen(BoundColor);
    const int boundX = z * (m_font.Width(c) - sx), boundY = z * (m_font.Height(c) - sy);
    painter.drawLine(boundX, 0, boundX, h);
    painter.drawLine(0, boundY, w, boundY);
    if (MarkerLinesShown)
        for (size_t i = 0; i < 3; ++i) {
            painter.setPen(MarkerColors[i]);
            const int py = z * (m_tools.MarkerRows[i] - sy + 1);
            painter.drawLine(0, py, w, py);
        }
    if (GuideBlockOn && m_hover.x() >= 0 && m_tools.Tool == CanvasTools::Draw)
        for (int y = m_hover.y(); y < m_hover.y() + m_tools.PenSize(); ++y)
            for (int x = m_hover.x(); x < m_hover.x() + m_tools.PenSize(); ++x)
                if (m_font.IsOnCanvas(x, y))
                    square(x, y, m_font.Dot(x, y, c) == FontDocument::Ink ? GuideInkColor : GuideEmptyColor);
    if (m_tools.SelectionShown()) {
        const QRect selection = m_tools.Selection();
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect((selection.left() - sx) * z, (selection.top() - sy) * z, selection.width() * z,
                         selection.height() * z, Qt::white);
    }
}

QPoint FrmEdit::DotAt(QPointF position) const
{
    return QPoint(qRound(position.x()) / Zoom + ScrollX(), qRound(position.y()) / Zoom + ScrollY());
}

bool FrmEdit::InsideCanvas(QPointF position) const
{
    return position.x() >= 0 && position.y() >= 0 && position.x() < Zoom * (m_font.MaxX - ScrollX() + 1) &&
           position.y() < Zoom * (m_font.MaxY - ScrollY() + 1);
}

void FrmEdit::PictureMouse(QWidget& picture, const QMouseEvent& event, int kind)
{
    static const char* const locations[] = {"FrmEdit:PicEdit_MouseDown", "FrmEdit:PicEdit_MouseMove",
                                            "FrmEdit:PicEdit_MouseUp"};
    GlyphoraError::Trap(QString::fromLatin1(locations[kind]), [&] {
        const QPointF position = event.position();
        const QPoint dot = DotAt(position);
        const Qt::KeyboardModifiers modifiers = event.modifiers();
        const CanvasTools::Keys keys{modifiers.testFlag(Qt::ControlModifier), modifiers.testFlag(Qt::AltModifier),
                                     modifiers.testFlag(Qt::ShiftModifier)};
        const bool inside = InsideCanvas(position);
        m_hover = inside ? dot : QPoint(-1, -1);
        emit DotUnderPointer(m_hover);
        const bool wasChanged = m_font.FontChanged;
        if (kind == Down && position.x() >= 0 && position.y() >= 0)
            m_tools.Press(dot, event.button() == Qt::LeftButton, keys);
        else if (kind == Moved)
            m_tools.Move(dot, event.buttons().testFlag(Qt::LeftButton), event.buttons().testFlag(Qt::RightButton),
                         keys);
        else if (kind == Up)
            m_tools.Release(dot, event.button() == Qt::LeftButton);
        picture.update();
        if (m_font.FontChanged != wasChanged || kind != Moved)
            emit Edited();
    });
}

void FrmEdit::PictureLeft()
{
    m_hover = QPoint(-1, -1);
    emit DotUnderPointer(m_hover);
    m_picture->update();
}
