// The real font editor started as its own program, without a display.

#include "support/ProgramProcess.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(GlyphoraRunTest, TheEndOfTheSessionClosesTheEditorAndTheProgramEndsCleanly)
{
    QTemporaryDir home;
    QProcess program;
    program.setProcessEnvironment(qvtest::ProgramEnvironment(home));
    program.start(QStringLiteral(GLYPHORA_BINARY), {});
    ASSERT_TRUE(program.waitForStarted());

    const qvtest::ProgramEnd end = qvtest::EndSession(program);
    if (!end.ended) {
        program.kill();
        program.waitForFinished();
    }
    ASSERT_TRUE(end.ended) << end.standardError.toStdString();
    EXPECT_EQ(end.exitCode, 0) << end.standardError.toStdString();
}
