#include "FrmCompare.h"

#include "HvfPreview.h"
#include "NamedWidget.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString Missing = QStringLiteral("The File was Not Found.");

} // namespace

// One file's boxes and picture.
class FrmCompare::Side {
public:
    Side(int number, QWidget* parent)
        : box(new QGroupBox(parent)),
          select(Named(new QPushButton(QStringLiteral("Select Font &%1").arg(number), parent),
                       QStringLiteral("BtnSelect%1").arg(number).toLatin1().constData())),
          fileName(Label("txtFile", number, parent)),
          lineTotal(Label("lblLineTotal", number, parent)),
          fontName(Label("lblFontName", number, parent)),
          pitch(Label("lblPitch", number, parent)),
          xSize(Label("lblXSize", number, parent)),
          ySize(Label("lblYSize", number, parent)),
          width(Label("lblWidth", number, parent)),
          yHeight(Label("lblYHeight", number, parent)),
          yStart(Label("lblYStart", number, parent)),
          loc(Label("lblLoc", number, parent)),
          line(Label("lblLine", number, parent)),
          totals(Label("lblTotals", number, parent)),
          picture(Named(new QPlainTextEdit(parent), QStringLiteral("picture%1").arg(number).toLatin1().constData()))
    {
        picture->setReadOnly(true);
        picture->setLineWrapMode(QPlainTextEdit::NoWrap);
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fixed.setPointSize(7);
        picture->setFont(fixed);
        auto* form = new QFormLayout;
        form->addRow(select);
        form->addRow(QStringLiteral("File Name:"), fileName);
        form->addRow(QStringLiteral("<-- Line Total -->"), lineTotal);
        form->addRow(QStringLiteral("Font Name:"), fontName);
        form->addRow(QStringLiteral("Pitch:"), pitch);
        form->addRow(QStringLiteral("XSize:"), xSize);
        form->addRow(QStringLiteral("YSize:"), ySize);
        form->addRow(QStringLiteral("<-- Width -->"), width);
        form->addRow(QStringLiteral("<-- Y Height -->"), yHeight);
        form->addRow(QStringLiteral("<-- Y Start -->"), yStart);
        form->addRow(QStringLiteral("<-- Totals -->"), totals);
        form->addRow(QStringLiteral("Loc:"), loc);
        form->addRow(QStringLiteral("Line:"), line);
        auto* layout = new QVBoxLayout(box);
        layout->addLayout(form);
        layout->addWidget(picture, 1);
    }

    // Takes the file's record and entries; false when it has none to take.
    bool Choose(const QString& path)
    {
        const QByteArray bytes = HvfPreview::ReadFile(path);
        header = HvfPreview::ReadHeader(bytes);
        fileName->setText(path);
        if (!header) {
            platform::MsgBox(Missing, platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
            return false;
        }
        const FontRecord& record = header->Record;
        lineTotal->setText(QString::number(header->LineTotal()));
        fontName->setText(QString::fromLatin1(record.Name.data(), qsizetype(record.Name.size())));
        pitch->setText(QString::number(record.Pitch));
        xSize->setText(QString::number(record.ByteWide));
        ySize->setText(QString::number(record.High));
        return true;
    }

    void Draw(int c)
    {
        if (!header)
            return;
        const HvfPreview::Entry& entry = header->Entries[size_t(c)];
        width->setText(QString::number(entry.CWide));
        yHeight->setText(QString::number(entry.YH));
        yStart->setText(QString::number(entry.YS));
        totals->setText(QString::number(entry.YH + entry.YS));
        // The file is read again: it may have changed since it was chosen. A missing file is never created.
        const QByteArray bytes = HvfPreview::ReadFile(fileName->text());
        if (bytes.isEmpty()) {
            picture->clear();
            platform::MsgBox(Missing, platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
            return;
        }
        const HvfPreview::CharacterView view = HvfPreview::DrawCharacter(bytes, *header, c, false);
        loc->setText(QString::number(view.Position + 1));
        line->setText(QStringLiteral("%1-%2").arg(view.Position - 800).arg(view.Position + entry.YH - 800));
        picture->setPlainText(view.Lines.join(QLatin1Char('\n')));
    }

    QGroupBox* box;
    QPushButton* select;
    QLabel* fileName;
    QLabel* lineTotal;
    QLabel* fontName;
    QLabel* pitch;
    QLabel* xSize;
    QLabel* ySize;
    QLabel* width;
    QLabel* yHeight;
    QLabel* yStart;
    QLabel* loc;
    QLabel* line;
    QLabel* totals;
    QPlainTextEdit* picture;
    std::optional<HvfPreview::Header> header;

private:
    static QLabel* Label(const char* name, int number, QWidget* parent)
    {
        return Named(new QLabel(parent), (QString::fromLatin1(name) + QString::number(number)).toLatin1().constData());
    }
};

FrmCompare::FrmCompare(QWidget* parent) : QDialog(parent), lstChars(Named(new QListWidget(this), "lstChars"))
{
    setWindowTitle(QStringLiteral("Compare Font Files"));
    m_sides = {std::make_unique<Side>(1, this), std::make_unique<Side>(2, this)};
    auto* group = new QGroupBox(QStringLiteral("Compare Fonts"), this);
    auto* columns = new QHBoxLayout(group);
    auto* characters = new QVBoxLayout;
    characters->addWidget(new QLabel(QStringLiteral("Select a Character:"), this));
    characters->addWidget(lstChars);
    columns->addLayout(characters);
    for (const auto& side : m_sides)
        columns->addWidget(side->box, 1);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(QStringLiteral("&Close"), QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    resize(1000, 600);

    // Filled while nothing is chosen, so that filling draws nothing.
    for (int c = 0; c < 256; ++c)
        lstChars->addItem(QString::number(c));
    lstChars->setCurrentRow(0);
    connect(lstChars, &QListWidget::currentRowChanged, this, &FrmCompare::DrawCharacter);
    connect(m_sides[0]->select, &QPushButton::clicked, this, [this] { SelectFont(0); });
    connect(m_sides[1]->select, &QPushButton::clicked, this, [this] { SelectFont(1); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

FrmCompare::~FrmCompare() = default;

void FrmCompare::SelectFont(int side)
{
    const platform::FileDialogAnswer choice =
        platform::GetOpenFileName({platform::FileDialogRequest::Open, QString(), {}, 1, {}, {}});
    if (!choice.accepted || choice.fileName.isEmpty() || choice.fileName == QStringLiteral("(No Font Selected)"))
        return;
    if (m_sides[size_t(side)]->Choose(choice.fileName))
        DrawCharacter();
}

void FrmCompare::DrawCharacter()
{
    const int c = std::max(lstChars->currentRow(), 0);
    for (const auto& side : m_sides)
        side->Draw(c);
}
