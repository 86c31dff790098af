#include "frmMessageBox.h"

#include "editor/CrLfPositions.h"
#include "editor/DisplayLines.h"
#include "editor/EditorFont.h"
#include "platform/Help.h"
#include "platform/MessageBox.h"
#include "platform/MessageBoxDialog.h"
#include "platform/WindowUnits.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTextCursor>

#include <algorithm>
#include <memory>

namespace {
using platform::PixelsFromTwips;
using platform::TwipsFromPixels;

// Design geometry in twips.
constexpr int32_t kMargin = 225;
constexpr int32_t kLabelWidth = 3690;
constexpr int32_t kButtonWidth = 1125;
constexpr int32_t kButtonHeight = 360;
constexpr int32_t kButtonColumn = 1215;
constexpr int32_t kButtonRow = 450;
constexpr int32_t kErrorTextWidth = 6135;
constexpr int32_t kErrorTextHeight = 3855;

void Place(QWidget* widget, int32_t left, int32_t top, int32_t width, int32_t height)
{
    widget->setGeometry(PixelsFromTwips(left), PixelsFromTwips(top), PixelsFromTwips(width), PixelsFromTwips(height));
}

int32_t WidthOf(const QWidget* widget) { return TwipsFromPixels(widget->width()); }
int32_t HeightOf(const QWidget* widget) { return TwipsFromPixels(widget->height()); }

QPushButton* Button(const QString& caption, QWidget* parent, int32_t left, int32_t top, int32_t width)
{
    auto* button = new QPushButton(caption, parent);
    Place(button, left, top, width, kButtonHeight);
    return button;
}

} // namespace

frmMessageBox::frmMessageBox(QWidget* parent)
    : QDialog(parent),
      lblMessage(new QLabel(this)),
      fraButtons(new QWidget(this)),
      cmdYes(Button(QStringLiteral("&Yes"), fraButtons, 0, 0, kButtonWidth)),
      cmdNo(Button(QStringLiteral("&No"), fraButtons, kButtonColumn, 0, kButtonWidth)),
      cmdCancel(Button(QStringLiteral("&Cancel"), fraButtons, 2 * kButtonColumn, 0, kButtonWidth)),
      cmdYesToAll(Button(QStringLiteral("Y&es to All"), fraButtons, 0, kButtonRow, kButtonWidth)),
      cmdNoToAll(Button(QStringLiteral("N&o to All"), fraButtons, kButtonColumn, kButtonRow, kButtonWidth)),
      picOKHelp(new QWidget(this)),
      cmdOkErr(Button(QStringLiteral("&OK"), picOKHelp, 0, 0, 990)),
      cmdReveal(Button(QStringLiteral("&Reveal In Script"), picOKHelp, 1035, 0, 1590)),
      cmdHelp(Button(QStringLiteral("&Help"), picOKHelp, 2685, 0, 990)),
      txtError(new QPlainTextEdit(this))
{
    setWindowTitle(platform::ProgramTitle());
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    setFont(tahoma);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setWordWrap(true);
    lblMessage->setTextFormat(Qt::PlainText);
    fraButtons->resize(PixelsFromTwips(3585), PixelsFromTwips(840));
    picOKHelp->resize(PixelsFromTwips(3675), PixelsFromTwips(kButtonHeight));
    cmdReveal->setToolTip(
        QStringLiteral("This button will change the highlighted script window text to the origin of the error."));
    txtError->setReadOnly(true);
    txtError->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtError->resize(PixelsFromTwips(kErrorTextWidth), PixelsFromTwips(kErrorTextHeight));

    connect(cmdYes, &QPushButton::clicked, this, [this] { Answer(platform::vbYes); });
    connect(cmdNo, &QPushButton::clicked, this, [this] { Answer(platform::vbNo); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Answer(platform::vbCancel); });
    connect(cmdYesToAll, &QPushButton::clicked, this, [this] { Answer(platform::vbYes, true); });
    connect(cmdNoToAll, &QPushButton::clicked, this, [this] { Answer(platform::vbNo, true); });
    connect(cmdOkErr, &QPushButton::clicked, this, [this] { Answer(platform::vbOK); });
    connect(cmdReveal, &QPushButton::clicked, this, [this] { Answer(platform::vbYes); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { platform::ShowHelpTopic(m_helpContext); });
    // F1 asks for the same help as the button, wherever the focus is in the box.
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, [this] {
        if (cmdHelp->isVisibleTo(this))
            cmdHelp->click();
    });
}

void frmMessageBox::Answer(int32_t answer, bool toAll)
{
    m_answer = answer;
    m_toAll = toAll;
    accept();
}

void frmMessageBox::reject()
{
    m_answer = m_closeAnswer;
    m_toAll = false;
    QDialog::reject();
}

int32_t frmMessageBox::PlaceMessage(const QString& strText)
{
    const int32_t icon = TwipsFromPixels(style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this));
    lblMessage->setText(strText);
    lblMessage->setFixedWidth(PixelsFromTwips(kLabelWidth));
    lblMessage->setFixedHeight(lblMessage->heightForWidth(lblMessage->width()));
    const int32_t height = HeightOf(lblMessage);
    // Centred on the icon; a message taller than that starts at the margin and pushes the rest down.
    const int32_t top = std::max(kMargin, icon / 2 + kMargin - height / 2);
    Place(lblMessage, icon + 2 * kMargin, top, kLabelWidth, height);
    return std::max(icon + 2 * kMargin, top + height + kMargin);
}

void frmMessageBox::PlaceWindow(int32_t widthTwips, int32_t heightTwips, QWidget* objCenterOn)
{
    setFixedSize(std::max(PixelsFromTwips(widthTwips), platform::TitleWidth(*this)), PixelsFromTwips(heightTwips));
    const QScreen* screen = objCenterOn ? objCenterOn->screen() : QGuiApplication::primaryScreen();
    const QRect around = objCenterOn ? objCenterOn->frameGeometry() : screen ? screen->availableGeometry() : QRect();
    move(around.x() + (around.width() - width()) / 2, around.y() + (around.height() - height()) / 2);
}

int32_t frmMessageBox::Run()
{
    m_answer = m_closeAnswer;
    m_toAll = false;
    platform::MakeModalToItsOwner(*this);
    exec();
    return m_answer;
}

int32_t frmMessageBox::YesNoCancel(const QString& strText, const QString& strTitle, bool& bolAllPicked,
                                   QWidget* objCenterOn)
{
    if (objCenterOn && objCenterOn->isMinimized())
        objCenterOn->showNormal();
    setWindowTitle(strTitle);
    m_icon = style()->standardIcon(QStyle::SP_MessageBoxQuestion);
    m_closeAnswer = platform::vbCancel;
    const int32_t below = PlaceMessage(strText);
    const int32_t width = WidthOf(lblMessage) + TwipsFromPixels(lblMessage->x()) + kMargin;
    fraButtons->show();
    txtError->hide();
    picOKHelp->hide();
    Place(fraButtons, width / 2 - WidthOf(fraButtons) / 2, below, WidthOf(fraButtons), HeightOf(fraButtons));
    PlaceWindow(width, below + HeightOf(fraButtons) + kMargin, objCenterOn);
    const int32_t answer = Run();
    bolAllPicked = m_toAll;
    m_toAll = false;
    return answer;
}

int32_t frmMessageBox::ScriptErrorBox(const QString& strText, const QString& strTitle, const QString& strScriptText,
                                      const QString& strLastErrorCallStack, int32_t lngStartSel, int32_t lngSelLen,
                                      bool bolRevealOption, QWidget* objCenterOn, int32_t lngHelpContext)
{
    m_helpContext = lngHelpContext;
    cmdHelp->setVisible(lngHelpContext != platform::kNoHelp);
    setWindowTitle(strTitle);
    m_icon = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    m_closeAnswer = platform::vbOK;
    const int32_t below = PlaceMessage(strText);
    const int32_t width = std::max(WidthOf(lblMessage) + TwipsFromPixels(lblMessage->x()), WidthOf(txtError)) + kMargin;
    fraButtons->hide();
    picOKHelp->show();
    txtError->show();
    txtError->setFont(EditorFont());
    Place(txtError, width / 2 - WidthOf(txtError) / 2, below, WidthOf(txtError), HeightOf(txtError));
    const int32_t buttonsTop = below + HeightOf(txtError) + kMargin;
    Place(picOKHelp, width / 2 - WidthOf(picOKHelp) / 2, buttonsTop, WidthOf(picOKHelp), HeightOf(picOKHelp));

    txtError->clear();
    QTextCursor text(txtError->document());
    DisplayLines::Insert(text, strScriptText + QStringLiteral("\r\n") + strLastErrorCallStack);
    const CrLfPositions::Range failing = CrLfPositions(*txtError->document()).DocumentRange(lngStartSel, lngSelLen);
    QTextCursor cursor = txtError->textCursor();
    cursor.setPosition(failing.start);
    cursor.setPosition(failing.end, QTextCursor::KeepAnchor);
    txtError->setTextCursor(cursor);
    txtError->setFocus();
    cmdReveal->setEnabled(bolRevealOption);

    PlaceWindow(width, buttonsTop + HeightOf(picOKHelp) + kMargin, objCenterOn);
    return Run();
}

void frmMessageBox::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    QPainter(this).drawPixmap(12, 15, m_icon.pixmap(size, size));
}

void frmMessageBox::Install()
{
    platform::InstallMessageBoxDialogs();
    auto systemBox = std::make_shared<platform::MessageBoxHandler>();
    *systemBox = platform::SetMessageBoxHandler([systemBox](const platform::MessageRequest& request) -> int {
        switch (request.buttons) {
        case platform::MsgButtons::YesNoCancelToAll: {
            frmMessageBox box;
            bool toAll = false;
            const int32_t answer = box.YesNoCancel(request.text, request.title, toAll, QApplication::activeWindow());
            if (!toAll)
                return answer;
            return answer == platform::vbYes ? platform::vbYesToAll : platform::vbNoToAll;
        }
        case platform::MsgButtons::ScriptError: {
            frmMessageBox box;
            const platform::ScriptErrorView& script = request.script;
            return box.ScriptErrorBox(request.text, request.title, script.scriptText, script.callStack, script.selStart,
                                      script.selLength, script.revealOption, QApplication::activeWindow(),
                                      request.helpContext);
        }
        default:
            return (*systemBox)(request);
        }
    });
}
