#include "FakeAccessory.h"

#include "accessory/PragmaLines.h"

#include <gtest/gtest.h>

TEST(PragmaLinesTest, NameLinesAreFoundInAnyCaseAndDecoded)
{
    struct Case {
        const char* script;
        PragmaTextLocation expected;
    };
    const Case cases[] = {
        {"<1B>", {false, false, false, "file", 0, 0}},
        {"x<pragma name>Feed<endpragma>", {true, false, false, "Feed", 1, 28}},
        {"<PRAGMA NAME>a<LT>b<GT><ENDPRAGMA>", {true, false, false, "a<b>", 0, 34}},
        {"<PRAGMA NAME><h 41><ENDPRAGMA>", {true, true, false, "<h 41>", 0, 30}},
        {"<PRAGMA NAME>open", {false, false, true, "", 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            PragmaLines::ReadTextLine(QString::fromLatin1(c.script), QStringLiteral("NAME"), QStringLiteral("file")),
            c.expected)
            << c.script;
}

TEST(PragmaLinesTest, WrittenNamesReplaceTheirLineOrGoFirst)
{
    const QString name = QStringLiteral("NAME");
    const QString plain = QStringLiteral("<1B>i");
    EXPECT_EQ(
        PragmaLines::WriteTextLine(plain, PragmaLines::ReadTextLine(plain, name, {}), QStringLiteral("A<B>"), name),
        QStringLiteral("<PRAGMA NAME>A<LT>B<GT><ENDPRAGMA><1B>i"));
    const QString named = QStringLiteral("<1B><pragma name>Old<endpragma>i");
    EXPECT_EQ(
        PragmaLines::WriteTextLine(named, PragmaLines::ReadTextLine(named, name, {}), QStringLiteral("New"), name),
        QStringLiteral("<1B><PRAGMA NAME>New<ENDPRAGMA>i"));
    EXPECT_EQ(PragmaLines::WriteTextLine(named, PragmaLines::ReadTextLine(named, name, {}), QString(), name),
              QStringLiteral("<1B>i"));
}

TEST(PragmaLinesTest, IconLinesNameTheirResource)
{
    const QString script = QStringLiteral("<PRAGMA ICON><RESOURCE \"logo.bmp\"><ENDPRAGMA><1B>");
    const PragmaIconLocation icon = PragmaLines::ReadIconLine(script);
    EXPECT_TRUE(icon.bolFound);
    EXPECT_FALSE(icon.bolTooComplex);
    EXPECT_EQ(icon.strResourceName, QStringLiteral("logo.bmp"));
    EXPECT_EQ(PragmaLines::WriteIconLine(script, icon, QStringLiteral("new.ico")),
              QStringLiteral("<PRAGMA ICON><RESOURCE \"new.ico\"><ENDPRAGMA><1B>"));
    EXPECT_EQ(PragmaLines::WriteIconLine(script, icon, QString()), QStringLiteral("<1B>"));
    EXPECT_TRUE(PragmaLines::ReadIconLine(QStringLiteral("<PRAGMA ICON><h 42 4D><ENDPRAGMA>")).bolTooComplex);
    EXPECT_TRUE(PragmaLines::ReadIconLine(QStringLiteral("<PRAGMA ICON>x")).bolInvalid);
    EXPECT_TRUE(PragmaLines::RefersToResource(QStringLiteral("<resource \"logo.bmp\">"), QStringLiteral("logo.bmp")));
    EXPECT_FALSE(PragmaLines::RefersToResource(QStringLiteral("<RESOURCE \"logo.bmp2\">"), QStringLiteral("logo.bmp")));
}

TEST(PragmaLinesTest, OrderUpdatesWriteOnlyAWellFormedOrderLine)
{
    QString script = QStringLiteral("<1B>");
    for (const int32_t other : {int32_t(clsPragmaData::Name), int32_t(clsPragmaData::Option), 7}) {
        EXPECT_EQ(PragmaLines::RemoteUpdate(script, other, 3), 3) << other;
        EXPECT_EQ(script, QStringLiteral("<1B>"));
    }
    EXPECT_EQ(PragmaLines::RemoteUpdate(script, clsPragmaData::Order, 3), 0);
    EXPECT_EQ(script, QStringLiteral("<PRAGMA ORDER><3><ENDPRAGMA><1B>"));
    EXPECT_EQ(PragmaLines::RemoteUpdate(script, clsPragmaData::Order, 300), 0);
    EXPECT_EQ(script, QStringLiteral("<PRAGMA ORDER><300><ENDPRAGMA><1B>"));
    QString open = QStringLiteral("<PRAGMA ORDER>5");
    EXPECT_EQ(PragmaLines::RemoteUpdate(open, clsPragmaData::Order, 1), 2);
    EXPECT_EQ(open, QStringLiteral("<PRAGMA ORDER>5"));
}

TEST(PragmaLinesTest, AWrittenOrderReadsBackAsTheSameNumber)
{
    for (const uint32_t order : {0U, 1U, 255U, 256U, 70000U, 2147483647U}) {
        QString script = QStringLiteral("<pragma order>12<endpragma>x");
        ASSERT_EQ(PragmaLines::RemoteUpdate(script, clsPragmaData::Order, order), 0);
        FakeAccessoryWindow window;
        window.text = script;
        clsScriptProcessor processor;
        ASSERT_EQ(processor.FormIn(window, nullptr, clsScriptProcessor::RunPragmaRefresh, false), 0) << order;
        EXPECT_EQ(window.PragmaObject().GetPragmaDataLogical(clsPragmaData::Order, true).toDouble(), double(order))
            << order;
    }
}

TEST(PragmaLinesTest, FileNamesHoldNoPathsAndNoForbiddenCharacters)
{
    for (const char* good : {"feed", "Cut Paper.qvc", "a-b_c"})
        EXPECT_TRUE(PragmaLines::IsValidFileName(QString::fromLatin1(good))) << good;
    for (const char* bad : {"", "a/b", "..\\x", "c:", "x@y", "q?", "tab\there", "\"q\""})
        EXPECT_FALSE(PragmaLines::IsValidFileName(QString::fromLatin1(bad))) << bad;
    EXPECT_FALSE(PragmaLines::IsValidFileName(QStringLiteral(u"名前"))) << "no form in the file names' code page";
}
