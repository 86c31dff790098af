#pragma once
// The program with one script window over an opened text and a user at it,
// for the checks of the script editor, with what they say about a text and
// about its display lines when something is wrong.

#include "PlainScript.h"
#include "ScriptEditorUser.h"
#include "mainwindow/MainWindowFixture.h"

#include <QTextBlock>

#include <optional>

namespace qvtest {

// The text in quotes, its line breaks and its line and paragraph separators shown.
inline QString Quoted(QString text)
{
    text.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("<LS>"))
        .replace(QChar::ParagraphSeparator, QStringLiteral("<PS>"));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The text around an offset, quoted.
inline QString Around(const QString& text, qsizetype offset)
{
    const qsizetype from = std::max<qsizetype>(0, offset - 20);
    return Quoted(text.mid(from, 40));
}

// Where a text differs from the one expected, or nothing.
inline QString Difference(const QString& text, const QString& expected)
{
    if (text == expected)
        return {};
    qsizetype at = 0;
    while (at < text.size() && at < expected.size() && text[at] == expected[at])
        ++at;
    return QStringLiteral("the text (%1 characters) differs from the expected (%2) at %3: %4, not %5")
        .arg(text.size())
        .arg(expected.size())
        .arg(at)
        .arg(Around(text, at), Around(expected, at));
}

// What is wrong with the display lines of a document, or nothing: one over
// the limit, one under half of it that is not the last of its text line, or a
// split inside a surrogate pair.
inline QString DisplayLineProblem(const QTextDocument& document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const qsizetype length = block.length() - 1;
        if (length > DisplayLines::kLimit)
            return QStringLiteral("display line %1 has %2 characters").arg(block.blockNumber()).arg(length);
        if (length < DisplayLines::kLimit / 2 && DisplayLines::IsContinuation(block.next()))
            return QStringLiteral("display line %1 has %2 characters, and is not the last of its line")
                .arg(block.blockNumber())
                .arg(length);
        if (DisplayLines::IsContinuation(block) && length > 0 && block.text().front().isLowSurrogate())
            return QStringLiteral("a split parts a surrogate pair before display line %1").arg(block.blockNumber());
    }
    return {};
}

// Letters without a space or a command: a line of them is split at the limit itself.
inline QString Letters(qsizetype length)
{
    QString letters;
    letters.reserve(length);
    while (letters.size() < length)
        letters += QChar(u'a' + char16_t(letters.size() % 26));
    return letters;
}

// The program with one script window over an opened text, and a user at it.
// Closing leaves the changed text unsaved.
class ScriptWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        platform::SetMessageBoxHandler([this](const platform::MessageRequest& request) {
            if (const std::optional<int> answer = Answer(request))
                return *answer;
            const bool savesFirst = request.buttons == platform::MsgButtons::YesNoCancelToAll ||
                                    request.buttons == platform::MsgButtons::YesNoCancel;
            return int(savesFirst ? platform::vbNo : platform::vbOK);
        });
    }
    // Also after a failed assertion, so that the next check in the process starts afresh.
    void TearDown() override
    {
        if (window)
            Close(window);
        MainWindowTest::TearDown();
    }

    // The answer to a question the check answers itself, or nothing for the usual one.
    virtual std::optional<int> Answer(const platform::MessageRequest&) { return std::nullopt; }

    // A new script window holding the text, with nothing to undo.
    std::optional<ScriptEditorUser> Open(const QString& text)
    {
        if (!StartWindow())
            return std::nullopt;
        frmEdit* editor = window->CreateNewEditForm();
        editor->SetText(text);
        editor->ResetUndo();
        return ScriptEditorUser(*window, *editor);
    }

    // The script window of a file, opened as the user opens one.
    std::optional<ScriptEditorUser> OpenFile(const QString& path)
    {
        if (!StartWindow() || !window->OpenDocument(path))
            return std::nullopt;
        frmEdit* editor = window->ActiveEditor();
        if (!editor)
            return std::nullopt;
        return ScriptEditorUser(*window, *editor);
    }

    frmMain* window = nullptr;

private:
    bool StartWindow()
    {
        window = Start();
        if (!window)
            return false;
        // Wide enough that a display line is a few lines of the view, so a click reaches all of it.
        window->resize(1280, 960);
        return true;
    }
};

} // namespace qvtest
