#include "editor/frmFind.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// The choices the dialog itself shows; the other bits are the caller's.
constexpr int32_t kChoices = frmFind::FR_DOWN | frmFind::FR_WHOLEWORD | frmFind::FR_MATCHCASE;
} // namespace

frmFind::frmFind(bool replace, int32_t flags, QWidget* owner)
    : QDialog(owner),
      txtFind(new QLineEdit),
      chkWholeWord(new QCheckBox(QStringLiteral("Match &whole word only"))),
      chkMatchCase(new QCheckBox(QStringLiteral("Match &case"))),
      cmdFindNext(new QPushButton(QStringLiteral("&Find Next"))),
      m_callerFlags(flags & ~kChoices & ~(FR_FINDNEXT | FR_REPLACE | FR_REPLACEALL))
{
    setWindowTitle(replace ? QStringLiteral("Replace") : QStringLiteral("Find"));
    setModal(false);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    chkWholeWord->setObjectName(QStringLiteral("chkWholeWord"));
    chkMatchCase->setObjectName(QStringLiteral("chkMatchCase"));
    cmdFindNext->setObjectName(QStringLiteral("cmdFindNext"));
    chkWholeWord->setChecked(flags & FR_WHOLEWORD);
    chkWholeWord->setVisible(!(flags & FR_HIDEWHOLEWORD));
    chkMatchCase->setChecked(flags & FR_MATCHCASE);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Fi&nd what:"), txtFind);
    auto* buttons = new QDialogButtonBox(Qt::Vertical);
    cmdFindNext->setDefault(true);
    buttons->addButton(cmdFindNext, QDialogButtonBox::ActionRole);
    connect(cmdFindNext, &QPushButton::clicked, this, [this] { emit Requested(FR_FINDNEXT); });
    auto* choices = new QHBoxLayout;
    auto* options = new QVBoxLayout;
    options->addWidget(chkWholeWord);
    options->addWidget(chkMatchCase);
    choices->addLayout(options);
    if (replace) {
        txtReplace = new QLineEdit;
        txtReplace->setObjectName(QStringLiteral("txtReplace"));
        fields->addRow(QStringLiteral("Re&place with:"), txtReplace);
        cmdReplace = new QPushButton(QStringLiteral("&Replace"));
        cmdReplace->setObjectName(QStringLiteral("cmdReplace"));
        cmdReplaceAll = new QPushButton(QStringLiteral("Replace &All"));
        cmdReplaceAll->setObjectName(QStringLiteral("cmdReplaceAll"));
        buttons->addButton(cmdReplace, QDialogButtonBox::ActionRole);
        buttons->addButton(cmdReplaceAll, QDialogButtonBox::ActionRole);
        connect(cmdReplace, &QPushButton::clicked, this, [this] { emit Requested(FR_REPLACE); });
        connect(cmdReplaceAll, &QPushButton::clicked, this, [this] { emit Requested(FR_REPLACEALL); });
    } else {
        auto* direction = new QGroupBox(QStringLiteral("Direction"));
        optUp = new QRadioButton(QStringLiteral("&Up"));
        optDown = new QRadioButton(QStringLiteral("&Down"));
        optUp->setObjectName(QStringLiteral("optUp"));
        optDown->setObjectName(QStringLiteral("optDown"));
        (flags & FR_DOWN ? optDown : optUp)->setChecked(true);
        auto* directions = new QHBoxLayout(direction);
        directions->addWidget(optUp);
        directions->addWidget(optDown);
        choices->addWidget(direction);
    }
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(choices);
    left->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addWidget(buttons);
    connect(txtFind, &QLineEdit::textChanged, this, &frmFind::UpdateButtons);
    UpdateButtons();
}

void frmFind::SetTexts(const QString& findWhat, const QString& replaceWith)
{
    txtFind->setText(findWhat);
    txtFind->selectAll();
    if (txtReplace)
        txtReplace->setText(replaceWith);
}

QString frmFind::FindWhat() const { return txtFind->text(); }

QString frmFind::ReplaceWith() const { return txtReplace ? txtReplace->text() : QString(); }

int32_t frmFind::Flags() const
{
    // The Replace form has no direction: it searches down.
    const bool down = optDown ? optDown->isChecked() : true;
    return m_callerFlags | (down ? FR_DOWN : 0) | (chkWholeWord->isChecked() ? FR_WHOLEWORD : 0) |
           (chkMatchCase->isChecked() ? FR_MATCHCASE : 0);
}

// Nothing to find, nothing to request.
void frmFind::UpdateButtons()
{
    const bool any = !txtFind->text().isEmpty();
    for (QPushButton* button : {cmdFindNext, cmdReplace, cmdReplaceAll})
        if (button)
            button->setEnabled(any);
}
