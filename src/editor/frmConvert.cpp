#include "editor/frmConvert.h"

#include "core/mdlError.h"
#include "editor/frmEdit.h"
#include "platform/MessageBox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QPushButton* Button(const QString& text, const QString& tip = QString())
{
    auto* button = new QPushButton(text);
    button->setToolTip(tip);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

} // namespace

frmConvert::frmConvert(std::function<frmEdit*()> activeEditor, std::function<frmEdit*()> createEditor, QWidget* owner)
    : QWidget(owner, Qt::Tool),
      lblNumber(new QLabel(QStringLiteral("0"))),
      cmdBack(Button(QStringLiteral("< Back"), QStringLiteral("Back"))),
      cmdClear(Button(QStringLiteral("Clear"), QStringLiteral("Clear"))),
      cmdInsertNumber(Button(QStringLiteral("Insert in Data Window"),
                             QStringLiteral("Inserts the number into the active data window"))),
      cmdClose(Button(QStringLiteral("Close"), QStringLiteral("Close this dialog window"))),
      m_activeEditor(std::move(activeEditor)),
      m_createEditor(std::move(createEditor))
{
    setWindowTitle(QStringLiteral("Convert Numbers"));
    lblNumber->setObjectName(QStringLiteral("lblNumber"));
    lblNumber->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblNumber->setFrameShape(QFrame::Panel);
    lblNumber->setFrameShadow(QFrame::Sunken);

    auto* Frame1 = new QGroupBox(QStringLiteral("Number Format"));
    auto* formats = new QVBoxLayout(Frame1);
    const QStringList names = {QStringLiteral("Decimal"), QStringLiteral("Hexadecimal"), QStringLiteral("Binary")};
    const QStringList tips = {QStringLiteral("Numbers are displayed in decimal format"),
                              QStringLiteral("Numbers are displayed in hexadecimal format"),
                              QStringLiteral("Numbers are displayed in binary format")};
    for (int16_t index = 0; index < 3; ++index) {
        auto* option = new QRadioButton(names.at(index));
        option->setToolTip(tips.at(index));
        option->setFocusPolicy(Qt::TabFocus);
        formats->addWidget(option);
        optFormat.append(option);
        connect(option, &QRadioButton::clicked, this, [this, index] {
            mdlError::Trapped(QStringLiteral("Convert:OptFormat.Click"),
                              [&] { Apply([index](CodeKeypad& keypad) { keypad.ChangeNotation(index); }); });
        });
    }
    optFormat.first()->setChecked(true);

    auto* keys = new QGridLayout;
    for (int digit = 0; digit <= 9; ++digit) {
        QPushButton* button = Button(QString::number(digit));
        cmdNumber.append(button);
        connect(button, &QPushButton::clicked, this,
                [this, digit] { Apply([digit](CodeKeypad& keypad) { keypad.AddDigit(digit); }); });
        // A calculator's order below the Back row: 7 8 9 on top, 0 below 1.
        keys->addWidget(button, digit == 0 ? 4 : 3 - (digit - 1) / 3, digit == 0 ? 0 : (digit - 1) % 3);
    }
    for (int index = 0; index < 6; ++index) {
        QPushButton* button = Button(QString(QChar(u'A' + index)));
        cmdLetter.append(button);
        connect(button, &QPushButton::clicked, this,
                [this, index] { Apply([index](CodeKeypad& keypad) { keypad.AddLetter(index); }); });
        keys->addWidget(button, index / 2 + 1, 3 + index % 2);
    }
    keys->addWidget(cmdBack, 0, 0, 1, 3);
    keys->addWidget(cmdClear, 0, 3, 1, 2);
    connect(cmdBack, &QPushButton::clicked, this, [this] { Apply([](CodeKeypad& keypad) { keypad.Back(); }); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { Apply([](CodeKeypad& keypad) { keypad.Clear(); }); });
    connect(cmdInsertNumber, &QPushButton::clicked, this, [this] {
        mdlError::Trapped(QStringLiteral("Convert:cmdInsertNumber.Click"), [this] { cmdInsertNumber_Click(); });
    });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    // A dialog of fixed size: a window manager draws no resize handle under it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(lblNumber);
    layout->addWidget(Frame1);
    layout->addLayout(keys);
    layout->addWidget(cmdInsertNumber);
    layout->addWidget(cmdClose);
    ShowState();
}

template <typename Step> void frmConvert::Apply(Step step)
{
    step(m_keypad);
    ShowState();
}

void frmConvert::ShowState()
{
    const int16_t notation = m_keypad.CurrentNotation();
    lblNumber->setText(m_keypad.Display());
    cmdBack->setEnabled(m_keypad.BackEnabled());
    for (int digit = 0; digit <= 9; ++digit)
        cmdNumber.at(digit)->setEnabled(CodeKeypad::DigitAllowed(notation, digit));
    for (QPushButton* letter : cmdLetter)
        letter->setEnabled(CodeKeypad::LettersAllowed(notation));
}

void frmConvert::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    if (text.size() != 1) {
        QWidget::keyPressEvent(event);
        return;
    }
    mdlError::Trapped(QStringLiteral("Convert:KeyPress"),
                      [&] { Apply([&text](CodeKeypad& keypad) { keypad.KeyPress(text.at(0)); }); });
}

void frmConvert::cmdInsertNumber_Click()
{
    frmEdit* target = m_activeEditor();
    if (!target) {
        const int answer = platform::MsgBox(
            QStringLiteral("You must open a new data window to insert commands. Open a new data window now?"),
            platform::MsgButtons::YesNo, platform::MsgIcon::Question);
        if (answer != platform::vbYes)
            return;
        target = m_createEditor();
        if (!target)
            return;
    }
    target->txtEdit->setFocus();
    target->txtEdit->insertPlainText(m_keypad.InsertText(target->SelLength() > 0));
}
