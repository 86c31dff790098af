// Text dragged with the pointer within a script whose long line shows as two
// display lines: what is saved is the text moved, or copied, once, with the
// line breaks the script had, and one undo brings the script back.

#include "DesktopFixture.h"

#include "editor/DisplayLines.h"
#include "support/NeedsXServer.h"

#include <QHash>
#include <QImage>
#include <QList>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace {

// The long line's first display line ends at the limit: no space near it to end at.
const QString kLongLine =
    QStringLiteral("long LEFT ").leftJustified(DisplayLines::kLimit, u'f') + QStringLiteral("RIGHT side words");

// The script as the window shows it: a display line and whether a line break of the text follows it.
struct DisplayLine {
    QString text;
    bool lineBreak;
};
const DisplayLine kShown[] = {{QStringLiteral("first line ONE two"), true},
                              {kLongLine.left(DisplayLines::kLimit), false},
                              {kLongLine.mid(DisplayLines::kLimit), true},
                              {QStringLiteral("third line"), true},
                              {QStringLiteral("last line here"), false}};

QString Script(const QString& lineBreak)
{
    QString script;
    for (const DisplayLine& line : kShown)
        script += line.text + (line.lineBreak ? lineBreak : QString());
    return script;
}

// A place in the script: a display line and a column of it.
struct Place {
    int line;
    int column;
};

// The offset of the place in the script with one character per line break.
qsizetype Offset(Place place)
{
    qsizetype offset = place.column;
    for (int line = 0; line < place.line; ++line)
        offset += kShown[line].text.size() + (kShown[line].lineBreak ? 1 : 0);
    return offset;
}

bool Grey(QRgb colour) { return qRed(colour) == qGreen(colour) && qGreen(colour) == qBlue(colour); }

QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xff000000u; }

// Whether the two pictures show the same colours: greys (text, caret) aside.
bool SameColours(const QImage& a, const QImage& b)
{
    if (a.isNull() || a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((!Grey(At(a, x, y)) || !Grey(At(b, x, y))) && At(a, x, y) != At(b, x, y))
                return false;
    return true;
}

// How the window shows a selection: in one colour of its own over the text box.
struct Highlight {
    QRgb colour;
    QRect textBox;
};

// The highlight, from the pictures before and after all the text was
// selected: the colour most of the pixels that took a colour then have, and
// the rows that the selection filled a good part of.
std::optional<Highlight> HighlightOfAll(const QImage& before, const QImage& after)
{
    constexpr int kFilledRow = 64;
    if (after.size() != before.size())
        return std::nullopt;
    const auto changed = [&](int x, int y) { return !Grey(At(after, x, y)) && At(after, x, y) != At(before, x, y); };
    QHash<QRgb, int> counts;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (changed(x, y))
                ++counts[At(after, x, y)];
    if (counts.isEmpty())
        return std::nullopt;
    QRgb colour = counts.constBegin().key();
    for (auto count = counts.constBegin(); count != counts.constEnd(); ++count)
        if (count.value() > counts.value(colour))
            colour = count.key();
    QRect textBox;
    for (int y = 0; y < after.height(); ++y) {
        QRect row;
        for (int x = 0; x < after.width(); ++x)
            if (changed(x, y) && At(after, x, y) == colour)
                row |= QRect(x, y, 1, 1);
        if (row.width() >= kFilledRow)
            textBox |= row;
    }
    if (textBox.isEmpty())
        return std::nullopt;
    return Highlight{colour, textBox};
}

// The selection the picture shows in the text box; empty when none.
QRect Selection(const QImage& picture, const Highlight& highlight)
{
    QRect selection;
    // A drag may show the text on more rows than it had.
    const QRect box = highlight.textBox.adjusted(0, 0, 0, picture.height()).intersected(picture.rect());
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (At(picture, x, y) == highlight.colour)
                selection |= QRect(x, y, 1, 1);
    return selection;
}

// Where a saved script first differs from the one expected; empty when it does not.
std::string Difference(const QString& saved, const QString& expected)
{
    if (saved == expected)
        return {};
    qsizetype at = 0;
    while (at < saved.size() && at < expected.size() && saved[at] == expected[at])
        ++at;
    const auto around = [at](const QString& text) {
        return text.mid(std::max<qsizetype>(at - 12, 0), 32).toStdString();
    };
    return "from offset " + std::to_string(at) + " (of " + std::to_string(expected.size()) + ") the file holds \"" +
           around(saved) + "\" where \"" + around(expected) + "\" was expected";
}

class ScriptDragTest : public DesktopFixture {
protected:
    void SetUp() override
    {
        DesktopFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        path = desktop->HomePath(QStringLiteral("drag.qvc"));
    }

    // Starts the program on the script, shown as the script places name it.
    void Open()
    {
        ASSERT_TRUE(QuorvelDesktop::WriteCollection(path, Script(QStringLiteral("\r\n"))));
        ASSERT_TRUE(desktop->Start({QStringLiteral("-FILE"), path})) << desktop->Failure();
        main = desktop->MainWindow();
        ASSERT_NO_FATAL_FAILURE(LearnHighlight());
    }

    void CloseAndExpectCleanEnd() const
    {
        ASSERT_TRUE(desktop->Close()) << desktop->Failure();
        const QByteArray errors = desktop->StandardError();
        EXPECT_TRUE(desktop->ExitCode() == 0 && !errors.contains("Sanitizer") && !errors.contains("runtime error"))
            << errors.toStdString();
    }

    // Selects all the text once to learn how the window shows a selection.
    void LearnHighlight()
    {
        QImage before = desktop->Picture(main);
        ASSERT_TRUE(desktop->WaitUntil(
            [&] {
                const QImage earlier = std::exchange(before, desktop->Picture(main));
                return SameColours(earlier, before);
            },
            "the window shows the script"))
            << desktop->Failure();
        ASSERT_TRUE(desktop->Keys(main, {QStringLiteral("ctrl+a")})) << desktop->Failure();
        ASSERT_TRUE(
            desktop->WaitUntil([&] { return (highlight = HighlightOfAll(before, desktop->Picture(main))).has_value(); },
                               "the window shows all the text selected"))
            << desktop->Failure();
    }

    // Goes to the place, then presses the key that selects from there, and
    // gives where the selection shows in the window.
    QRect Select(Place place, const QString& key)
    {
        // The window wraps the long line's first display line: the place is
        // reached over the short display lines from the nearer end of the script.
        const int lines = int(std::size(kShown));
        const bool fromTop = place.line <= 1;
        QStringList keys{fromTop ? QStringLiteral("ctrl+Home") : QStringLiteral("ctrl+End")};
        for (int line = 0; line < (fromTop ? place.line : lines - 1 - place.line); ++line)
            keys << (fromTop ? QStringLiteral("Down") : QStringLiteral("Up"));
        keys << QStringLiteral("Home");
        for (int column = 0; column < place.column; ++column)
            keys << QStringLiteral("Right");
        QRect shown;
        const bool selected =
            desktop->Keys(main, keys) &&
            desktop->WaitUntil([&] { return Selection(desktop->Picture(main), *highlight).isEmpty(); },
                               "nothing shows selected") &&
            desktop->Keys(main, {key}) &&
            desktop->WaitUntil([&] { return !(shown = Selection(desktop->Picture(main), *highlight)).isEmpty(); },
                               "the selection shows");
        EXPECT_TRUE(selected) << desktop->Failure();
        return shown;
    }

    // Whether the caret blinks: the text box, left alone, shows again what it
    // showed before it changed. A drag that left its drop caret shows it still.
    bool CaretBlinks()
    {
        QList<QImage> shown;
        return desktop->WaitUntil(
            [&] {
                const QImage box = desktop->Picture(main).copy(highlight->textBox);
                if (!shown.isEmpty() && box == shown.last())
                    return false;
                shown.append(box);
                return shown.indexOf(box) < shown.size() - 1;
            },
            "the caret blinks");
    }

    bool ShowsChanged() const { return desktop->Shows(QStringLiteral("\\* drag\\.qvc")); }

    // Saves with Ctrl+S and gives the script the file holds then.
    QString Saved()
    {
        const bool saved = desktop->WaitUntil([&] { return ShowsChanged(); }, "the document shows as changed") &&
                           desktop->Keys(main, {QStringLiteral("ctrl+s")}) &&
                           desktop->WaitUntil([&] { return !ShowsChanged(); }, "the document shows as saved");
        EXPECT_TRUE(saved) << desktop->Failure();
        return QuorvelDesktop::CollectionScript(path);
    }

    QString path;
    QString main;
    std::optional<Highlight> highlight;
};

} // namespace

// A word (with its trailing space, as Ctrl+Shift+Right selects it) dragged
// from one display line to another: over the display split or from one line
// of the text onto another. Saved, the script has the word moved, or copied
// with Ctrl held, and the line breaks it had; Ctrl+Z brings it back whole.
TEST_F(ScriptDragTest, AWordDraggedOverADisplaySplitIsSavedMovedOrCopiedOnceAndUndoneWhole)
{
    const struct {
        const char* name;
        Place source;
        QString word;
        Place target;
        bool copy;
    } drags[] = {
        {"moved from a short line into the long line's second display line",
         {0, 11},
         QStringLiteral("ONE "),
         {2, 6},
         false},
        {"moved within the long line back over its split", {2, 0}, QStringLiteral("RIGHT "), {1, 5}, false},
        {"copied from the long line onto a line after it", {1, 5}, QStringLiteral("LEFT "), {4, 5}, true},
    };
    const QString original = Script(QStringLiteral("\n"));
    for (const auto& drag : drags) {
        SCOPED_TRACE(drag.name);
        const qsizetype source = Offset(drag.source);
        ASSERT_EQ(original.mid(source, drag.word.size()), drag.word);
        QString expected = original;
        qsizetype target = Offset(drag.target);
        if (!drag.copy) {
            expected.remove(source, drag.word.size());
            target -= target > source ? drag.word.size() : 0;
        }
        expected.insert(target, drag.word);

        // Each drag in a program of its own: an undo keeps the text, not where its display lines were split.
        ASSERT_NO_FATAL_FAILURE(Open());
        const QRect to = Select(drag.target, QStringLiteral("shift+Right"));
        const QRect from = Select(drag.source, QStringLiteral("ctrl+shift+Right"));
        ASSERT_FALSE(to.isEmpty() || from.isEmpty());
        // Just inside the character the word goes in front of.
        ASSERT_TRUE(desktop->Drag(main, from.center(), QPoint(to.left() + 1, to.center().y()),
                                  drag.copy ? QStringLiteral("ctrl") : QString()))
            << desktop->Failure();
        ASSERT_TRUE(desktop->WaitUntil([&] { return ShowsChanged(); }, "the drop changes the document"))
            << desktop->Failure();
        EXPECT_TRUE(CaretBlinks()) << desktop->Failure();
        EXPECT_EQ(Difference(Saved(), expected.replace(u'\n', QStringLiteral("\r\n"))), "");

        ASSERT_TRUE(desktop->Keys(main, {QStringLiteral("ctrl+z")})) << desktop->Failure();
        ASSERT_EQ(Difference(Saved(), Script(QStringLiteral("\r\n"))), "") << "one undo brings the script back";
        ASSERT_NO_FATAL_FAILURE(CloseAndExpectCleanEnd());
    }
}
