#include "FrmToolBar.h"

#include "FrmEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

namespace {

template <typename Widget> Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

FrmToolBar::FrmToolBar(FontDocument& font, DrawingTools& drawing, CanvasTools& tools, FrmEdit& canvas,
                       QMenu& markerMenu, QWidget* parent)
    : QWidget(parent),
      m_font(font),
      m_drawing(drawing),
      m_tools(tools),
      m_canvas(canvas),
      m_markerMenu(markerMenu)
{
    setObjectName(QStringLiteral("FrmToolBar"));
    setWindowTitle(QStringLiteral("Tools"));
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QGridLayout;
    const char* captions[] = {"Draw", "Bind", "Mark", "Select"};
    for (int i = 0; i < 4; ++i) {
        OptBtns[i] = Named(new QPushButton(QString::fromLatin1(captions[i]), this), "OptBtns");
        OptBtns[i]->setProperty("index", i);
        OptBtns[i]->setCheckable(i != 2);
        buttons->addWidget(OptBtns[i], i / 2, i % 2);
        connect(OptBtns[i], &QPushButton::clicked, this, [this, i] { OptBtns_Click(i); });
    }
    layout->addLayout(buttons);

    ChkGrid[0] = Named(new QCheckBox(QStringLiteral("Grid"), this), "ChkGrid0");
    ChkGrid[1] = Named(new QCheckBox(QStringLiteral("Guide Block"), this), "ChkGrid1");
    ChkLineDraw = Named(new QCheckBox(QStringLiteral("Line Draw "), this), "ChkLineDraw");
    for (QCheckBox* box : {ChkGrid[0], ChkGrid[1], ChkLineDraw}) {
        box->setChecked(true);
        layout->addWidget(box);
    }
    connect(ChkGrid[0], &QCheckBox::toggled, this, [this](bool on) {
        m_canvas.GridShown = on;
        m_canvas.PicEdit_Paint();
    });
    connect(ChkGrid[1], &QCheckBox::toggled, this, [this](bool on) {
        m_canvas.GuideBlockOn = on;
        m_canvas.PicEdit_Paint();
    });
    connect(ChkLineDraw, &QCheckBox::toggled, this, [this](bool on) { m_tools.LineDraw = on; });

    lblFunction = Named(new QLabel(QStringLiteral("Shift Character"), this), "lblFunction");
    layout->addWidget(lblFunction);
    HScroll = Named(new QScrollBar(Qt::Horizontal, this), "HScroll");
    VScroll = Named(new QScrollBar(Qt::Vertical, this), "VScroll");
    auto* arrows = new QGridLayout;
    for (QScrollBar* arrow : {HScroll, VScroll}) {
        arrow->setRange(0, 2);
        arrow->setValue(1);
        connect(arrow, &QScrollBar::valueChanged, this, [this, arrow] { ShiftArrow(arrow, arrow == HScroll); });
    }
    arrows->addWidget(HScroll, 0, 0);
    arrows->addWidget(VScroll, 0, 1);
    chkWrap = Named(new QCheckBox(QStringLiteral("Wrap"), this), "chkWrap");
    connect(chkWrap, &QCheckBox::toggled, this, [this](bool on) { m_drawing.WrapShift = on; });
    arrows->addWidget(chkWrap, 1, 0);
    layout->addLayout(arrows);

    ChkIsDefined = Named(new QCheckBox(QStringLiteral("Character is Defined"), this), "ChkIsDefined");
    connect(ChkIsDefined, &QCheckBox::clicked, this, [this](bool on) {
        m_font.SetDefined(m_font.CurrentChar, on);
        m_font.MarkChanged();
        emit Edited();
    });
    layout->addWidget(ChkIsDefined);

    auto* form = new QFormLayout;
    HScroll1 = Named(new QScrollBar(Qt::Horizontal, this), "HScroll1");
    HScroll1->setRange(1, 32);
    HScroll1->setPageStep(8);
    HScroll1->setValue(m_canvas.Zoom);
    connect(HScroll1, &QScrollBar::valueChanged, this, [this](int zoom) {
        m_canvas.Zoom = zoom;
        ChkGrid[0]->setEnabled(zoom != 1);
        m_canvas.PicEdit_Paint();
    });
    form->addRow(QStringLiteral("Zoom:"), HScroll1);
    TxtPenSize = Named(new QLineEdit(QStringLiteral("1"), this), "TxtPenSize");
    Slider1 = Named(new QSlider(Qt::Horizontal, this), "Slider1");
    Slider1->setRange(0, 20);
    Slider1->setValue(1);
    connect(TxtPenSize, &QLineEdit::textEdited, this, &FrmToolBar::TxtPenSize_Change);
    connect(Slider1, &QSlider::valueChanged, this, [this](int size) {
        m_drawing.PenSize = size;
        if (TxtPenSize->text() != QString::number(size))
            TxtPenSize->setText(QString::number(size));
    });
    form->addRow(QStringLiteral("Pen Size:"), TxtPenSize);
    form->addRow(QString(), Slider1);
    TxtCharNum = Named(new QLineEdit(QStringLiteral("0"), this), "TxtCharNum");
    connect(TxtCharNum, &QLineEdit::textEdited, this, &FrmToolBar::TxtCharNum_Change);
    form->addRow(QStringLiteral("Character:"), TxtCharNum);
    lblPosX = Named(new QLabel(QStringLiteral("-"), this), "lblPosX");
    lblPosY = Named(new QLabel(QStringLiteral("-"), this), "lblPosY");
    form->addRow(QStringLiteral("X Pos:"), lblPosX);
    form->addRow(QStringLiteral("Y Pos:"), lblPosY);
    layout->addLayout(form);
    layout->addStretch();

    connect(&m_canvas, &FrmEdit::DotUnderPointer, this, [this](QPoint dot) {
        lblPosX->setText(dot.x() < 0 ? QStringLiteral("-") : QString::number(dot.x()));
        lblPosY->setText(dot.y() < 0 ? QStringLiteral("-") : QString::number(dot.y()));
    });
    connect(&m_canvas, &FrmEdit::Edited, this,
            [this] { ChkIsDefined->setChecked(m_font.IsDefined(m_font.CurrentChar)); });
    connect(&m_markerMenu, &QMenu::triggered, this, [this](QAction* action) {
        SelectTool(CanvasTools::TopLine + int(m_markerMenu.actions().indexOf(action)));
        lblFunction->setText(QStringLiteral("Shift Marker"));
    });
    ShowCurrentChar();
}

void FrmToolBar::SelectTool(int tool)
{
    m_tools.SetTool(tool);
    for (int i : {0, 1, 3})
        OptBtns[i]->setChecked(i == tool);
    m_canvas.PicEdit_Paint();
}

void FrmToolBar::OptBtns_Click(int index)
{
    chkWrap->setEnabled(true);
    HScroll->setEnabled(true);
    if (index == 2) {
        // Markers move only up and down.
        chkWrap->setEnabled(false);
        HScroll->setEnabled(false);
        const int previous = m_tools.Tool;
        if (!m_markerMenu.exec(QCursor::pos()) && previous < CanvasTools::TopLine)
            OptBtns_Click(previous);
        return;
    }
    SelectTool(index);
    if (index == CanvasTools::Draw) {
        lblFunction->setText(QStringLiteral("Shift Character"));
        return;
    }
    chkWrap->setEnabled(false);
    lblFunction->setText(index == CanvasTools::Bind ? QStringLiteral("Shift Bounds")
                                                    : QStringLiteral("Shift Selection"));
}

void FrmToolBar::ShiftArrow(QScrollBar* arrow, bool horizontal)
{
    const int step = arrow->value() - 1;
    if (step == 0)
        return;
    arrow->setValue(1);
    m_tools.ShiftArrow(horizontal ? step : 0, horizontal ? 0 : step);
    m_canvas.PicEdit_Paint();
    emit Edited();
}

void FrmToolBar::TxtPenSize_Change()
{
    bool numeric = false;
    const int size = TxtPenSize->text().toInt(&numeric);
    if (!numeric)
        return;
    const int limited = std::clamp(size, 0, 20);
    if (limited != size)
        TxtPenSize->setText(QString::number(limited));
    Slider1->setValue(limited);
}

void FrmToolBar::TxtCharNum_Change()
{
    const QString text = TxtCharNum->text();
    if (text.isEmpty())
        return;
    bool numeric = false;
    const int number = text.toInt(&numeric);
    if (numeric) {
        const int limited = std::clamp(number, 0, 255);
        if (limited != number)
            TxtCharNum->setText(QString::number(limited));
        m_font.CurrentChar = limited;
    } else {
        m_font.CurrentChar = std::min<int>(text.at(0).unicode(), 255);
    }
    ChkIsDefined->setChecked(m_font.IsDefined(m_font.CurrentChar));
    m_canvas.PicEdit_Paint();
}

void FrmToolBar::ShowCurrentChar()
{
    if (TxtCharNum->text() != QString::number(m_font.CurrentChar) && !TxtCharNum->hasFocus())
        TxtCharNum->setText(QString::number(m_font.CurrentChar));
    ChkIsDefined->setChecked(m_font.IsDefined(m_font.CurrentChar));
}
