// The console placeholder: a full-screen console that tells the user the
// feature is not there and goes when the user ends a line.

#include "script/commands/mdlCnslGme.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct Seen {
    bool fullScreen = false;
    QString text;
    int maxInput = 0;
};

// Answers the console once it shows: types the keys and ends the line.
void AnswerConsole(Seen& seen, const QString& keys)
{
    QTimer::singleShot(0, [&seen, keys] {
        auto* console = qobject_cast<ConsoleWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(console, nullptr);
        seen.fullScreen = console->windowState().testFlag(Qt::WindowFullScreen);
        seen.text = console->findChild<QPlainTextEdit*>()->toPlainText();
        auto* input = console->findChild<QLineEdit*>();
        seen.maxInput = input->maxLength();
        QTest::keyClicks(input, keys);
        QTest::keyClick(input, Qt::Key_Return);
    });
}

} // namespace

TEST(ConsoleTest, SaysTheFeatureIsMissingAndWaitsForALine)
{
    for (int run = 0; run < 2; ++run) {
        Seen seen;
        AnswerConsole(seen, QStringLiteral("ok"));
        mdlCnslGme::RunConsole(nullptr);
        EXPECT_TRUE(seen.fullScreen);
        EXPECT_EQ(seen.text, QStringLiteral("This feature is not yet available, please check back in a later build.\n"
                                            "Press any key to continue.\n"));
        EXPECT_EQ(seen.maxInput, ConsoleWindow::MaxInput - 2);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the console is gone again, run " << run;
    }
}

TEST(ConsoleTest, ReadsTheLineWithoutItsEnd)
{
    ConsoleWindow console;
    Seen seen;
    AnswerConsole(seen, QStringLiteral("typed words"));
    EXPECT_EQ(console.ReadLine(), QStringLiteral("typed words"));
}
