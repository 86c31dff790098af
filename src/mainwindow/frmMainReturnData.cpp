#include "frmMain.h"

#include "mainwindow/PanelLog.h"

#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "documents/DocumentResources.h"
#include "editor/frmEdit.h"
#include "editor/mdlKeyboardHook.h"
#include "mainwindow/ReturnDataPanel.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/WindowUnits.h"
#include "script/commands/clsFormatter.h"

#include <QActionGroup>
#include <QDateTime>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {

// The number of "Save Last Posted Data" in the Return Data menu's item array.
constexpr int kSaveLastPostedItem = 13;

Qt::Alignment AlignmentOf(int16_t intAlignment)
{
    switch (intAlignment) {
    case 1:
        return Qt::AlignRight;
    case 2:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

// The SmartASCII entry stands for the stored 4, 8 and 14 alike.
int32_t MenuFormat(int32_t stored) { return stored == 8 || stored == 14 ? clsFormatter::FormatSmartASCII : stored; }

// Keeps the newest text within the user's size limit (0: none); the oldest
// text goes first, as in a terminal's scroll-back.
void KeepWithinLimit(QTextDocument& panel, int32_t limit)
{
    // The document counts the closing paragraph mark as a character.
    const int excess = panel.characterCount() - 1 - limit;
    if (limit <= 0 || excess <= 0)
        return;
    QTextCursor oldest(&panel);
    oldest.setPosition(excess, QTextCursor::KeepAnchor);
    oldest.removeSelectedText();
}

// What the limit would drop at once never goes into the panel: a printer that
// floods the port posts megabytes in one line, and laying them out only to
// drop them holds the program up for many seconds.
QString NewestWithinLimit(const QString& text, int32_t limit)
{
    if (limit <= 0 || text.size() <= limit)
        return text;
    QString newest = text.right(limit);
    // Never half a character.
    if (newest.front().isLowSurrogate())
        newest.remove(0, 1);
    return newest;
}

// A panel nobody sees (the window of a run from the command line) keeps only
// this much of the newest text, whatever the user's limit: a printer that
// never stops sending would otherwise fill the memory with it.
constexpr int32_t kUnseenPanelLimit = 1 << 20;
// A panel on screen keeps the user's limit up to this much; "no limit" means
// this much too, as a printer that never stops sending would fill the memory.
constexpr int32_t kSeenPanelLimit = 1 << 24;

// The panel lays a paragraph out whole at every addition to it, so a printer
// that sends megabytes without a line end would freeze the window: the panel
// starts a new paragraph after this many characters.
constexpr qsizetype kLongestParagraph = 16384;

// The text with a paragraph end wherever a paragraph, counted on from the
// panel's last one (lastParagraph characters long), would pass the longest.
QString WithinLongestParagraph(const QString& text, qsizetype lastParagraph)
{
    QString broken;
    qsizetype run = lastParagraph;
    qsizetype copied = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\n')) {
            run = 0;
            continue;
        }
        // Never between the halves of a character.
        if (run >= kLongestParagraph && !text.at(i).isLowSurrogate()) {
            broken.append(QStringView(text).sliced(copied, i - copied)).append(QLatin1Char('\n'));
            copied = i;
            run = 0;
        }
        ++run;
    }
    if (broken.isEmpty())
        return text;
    return broken.append(QStringView(text).sliced(copied));
}

} // namespace

void frmMain::AddText(const QString& strData, const QString& strFontName, int16_t intFontSize, bool bolFontBold,
                      bool bolFontItalic, bool bolFontUnderline, int32_t lngFontColor, int16_t intAlignment,
                      bool bolForceCRLF)
{
    QTextCharFormat format;
    if (!strFontName.isEmpty())
        format.setFontFamilies({strFontName});
    if (intFontSize > 0)
        format.setFontPointSize(intFontSize);
    format.setFontWeight(bolFontBold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(bolFontItalic);
    format.setFontUnderline(bolFontUnderline);
    format.setForeground(platform::ColorFromStored(lngFontColor, txtReturnData->palette()));

    const clsSettings* settings = Globals() ? Globals()->objSettings.get() : nullptr;
    int32_t limit = settings ? settings->RDPLimit() : 0;
    const int32_t ceiling = isVisible() ? kSeenPanelLimit : kUnseenPanelLimit;
    if (limit <= 0 || limit > ceiling)
        limit = ceiling;

    QTextCursor cursor(txtReturnData->document());
    cursor.movePosition(QTextCursor::End);
    QTextBlockFormat block = cursor.blockFormat();
    block.setAlignment(AlignmentOf(intAlignment));
    cursor.setBlockFormat(block);
    QString text = strData;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (bolForceCRLF)
        text += QLatin1Char('\n');
    cursor.insertText(WithinLongestParagraph(NewestWithinLimit(text, limit), cursor.block().length() - 1), format);
    KeepWithinLimit(*txtReturnData->document(), limit);
    if (settings && settings->LogWindow())
        PanelLog(PanelLog::SessionLogFile()).Append(strData, bolForceCRLF);
    cursor.movePosition(QTextCursor::End);
    txtReturnData->setTextCursor(cursor);
    txtReturnData->ensureCursorVisible();
}

void frmMain::PostDataByt(const QByteArray& data, int32_t length, const QString& caption, const QString& commandText,
                          int32_t format)
{
    const clsSettings& settings = *Globals()->objSettings;
    const ReturnDataPanel::Post post =
        m_returnData->PostDataByt(data, length, caption, commandText, format, settings.ReturnData(),
                                  settings.Timestamp(), QDateTime::currentDateTime());
    if (format == ReturnDataPanel::PictureFormat) {
        const QImage picture = QImage::fromData(m_returnData->LastPosted());
        QTextCursor cursor(txtReturnData->document());
        cursor.movePosition(QTextCursor::End);
        if (!picture.isNull())
            cursor.insertImage(picture);
        AddText(QStringLiteral("\r\n") + post.text, QString(), 0, false, false, false, 0, 0, true);
        return;
    }
    if (!post.title.isEmpty())
        AddText(post.title, QString(), 0, true, false, false, 0, 0, true);
    AddText(post.text, QString(), 0, false, false, false, 0, 0, format != ReturnDataPanel::PlainTextFormat);
}

void frmMain::BuildReturnDataMenu()
{
    static const char* const captions[] = {
        "Display in Decimal",          "Display in Hexadecimal", "Display in Binary",
        "Display as String",           "Display as SmartASCII",  "Display as Combination Hex\\String",
        "Display as Formatted Result", "Display as Text",
    };
    mnuReturnData = menuBar()->addMenu(QStringLiteral("&Return Data"));
    auto* formats = new QActionGroup(mnuReturnData);
    for (int32_t format = 0; format < int32_t(std::size(captions)); ++format) {
        QAction* item = mnuReturnData->addAction(QString::fromLatin1(captions[format]));
        item->setCheckable(true);
        // Without a reader of printer XML replies the formatted result would stay empty.
        item->setEnabled(format != clsFormatter::FormatXMLText || m_formatter->HasXMLReader());
        formats->addAction(item);
        connect(item, &QAction::triggered, this, [format] {
            Globals()->objSettings->ReturnData =
                format == clsFormatter::FormatSmartASCII ? Globals()->ASCIIFormatID() : format;
        });
    }
    // The Options window changes the format too: the mark follows the setting.
    connect(mnuReturnData, &QMenu::aboutToShow, this,
            [formats] { formats->actions().at(MenuFormat(Globals()->objSettings->ReturnData()))->setChecked(true); });
    mnuReturnData->addSeparator();
    connect(mnuReturnData->addAction(QStringLiteral("Re&post Last Data")), &QAction::triggered, this, [this] {
        const QByteArray last = m_returnData->LastPosted();
        PostDataByt(last, int32_t(last.size()), m_returnData->LastCaption(), QString(), ReturnDataPanel::PanelFormat);
    });
    QAction* save = mnuReturnData->addAction(QStringLiteral("Save Last Posted Data as Binary File..."));
    // The keyboard watch finds the item by its number to show its Ctrl caption.
    save->setData(kSaveLastPostedItem);
    connect(save, &QAction::triggered, this, [this] {
        if (mdlKeyboardHook::bolControlCaptions())
            CreateResourceFromLastPosted();
        else
            SaveLastPostedData();
    });
    connect(mnuReturnData, &QMenu::aboutToShow, save,
            [this, save] { save->setEnabled(!m_returnData->LastPosted().isEmpty()); });
    connect(mnuReturnData->addAction(QStringLiteral("&Clear")), &QAction::triggered, txtReturnData, &QTextEdit::clear);
}

void frmMain::CreateResourceFromLastPosted()
{
    frmEdit* editor = ActiveEditor();
    if (!editor) {
        platform::MsgBox(QStringLiteral("Open the script that is to keep the posted data as a resource first."));
        return;
    }
    QString name = m_returnData->LastCaption().isEmpty() ? QStringLiteral("Posted Data") : m_returnData->LastCaption();
    QString key;
    const int32_t result =
        editor->Resources().EasyAddResourceByDataByt(m_returnData->LastPosted(), name, QString(), key);
    if (result < 0)
        platform::MsgBox(DocumentResources::GetAddErrorText(result));
}

void frmMain::SaveLastPostedData()
{
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogRequest::Save;
    request.title = QStringLiteral("Save Last Posted Data");
    request.filters = {{QStringLiteral("Binary Files"), QStringLiteral("*.bin")},
                       {QStringLiteral("All Files"), QStringLiteral("*")}};
    const platform::FileDialogAnswer answer = platform::GetSaveFileName(request);
    if (!answer.accepted || answer.fileName.isEmpty())
        return;
    QString error;
    if (!m_returnData->SaveLastPosted(answer.fileName, error))
        platform::MsgBox(QStringLiteral("The file %1 could not be saved to disk because an error occurred. The "
                                        "error was: %2. The save operation has been aborted.")
                             .arg(answer.fileName, error));
}
