#include "printer/XmlStatusReader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

QString Doc(const QString& body)
{
    return QStringLiteral("<?xml version=\"1.0\"?><norvale-calvenna-personality>") + body +
           QStringLiteral("</norvale-calvenna-personality>");
}

QString Rendered(const QString& body)
{
    XmlStatusReader reader;
    EXPECT_TRUE(reader.LoadXMLData(Doc(body))) << body.toStdString();
    QString text;
    EXPECT_EQ(reader.GetFormattedStringFromXML(text), 1);
    return text;
}

} // namespace

TEST(XmlStatusReaderTest, RendersEachPartOfAPersonalityDocument)
{
    const struct {
        const char* body;
        const char* text;
    } cases[] = {
        {"<model module=\"Boot\">X</model>", "Message from X(Boot):\r\n"},
        {"<model module=\"Application\">K80</model><servicemode/><id>12</id><uptime>3600</uptime>"
         "<serial_number>A1</serial_number>",
         "Message from K80(Application in Service Mode)(ID:12, Uptime:3600, SN:A1):\r\n"},
        {"<id>7</id>", "()(ID:7):\r\n"},
        {"<serial_number>A1</serial_number>", "():\r\n"},
        {"<parameters tray=\"0\"><parameter id=\"48\" current=\"80\"><name>Width</name><size>1</size>"
         "<stored>80</stored><default>60</default><range>0-80</range></parameter>"
         "<parameter id=\"49\"><size>2</size></parameter><parameter id=\"50\"/></parameters>"
         "<parameters tray=\"2\"/><parameters/>",
         "():\r\nParameters (Default Tray):\r\n"
         "  Parameter ID 48(Width, 1 byte):Current 80, Stored 80, Default 60, Range 0-80.\r\n"
         "  Parameter ID 49(2 bytes):.\r\n"
         "  Parameter ID 50:.\r\n"
         "Parameters (Tray 2):\r\nParameters:\r\n"},
        {"<status type=\"active\"><code id=\"5\" group=\"1\"><name>Paper out</name><timestamp>99</timestamp></code>"
         "<ack_marker value=\"3\"><timestamp>4</timestamp></ack_marker></status>"
         "<status><code id=\"5\" group=\"10\"/><code group=\"77\"/><nak_marker/></status>",
         "():\r\nActive Status:Code 5:\"Paper out\" (Error) at timestamp 99.\r\n"
         "Status:Code 5 (Auto-clearing error).\r\nStatus: group 77.\r\n"
         "ACK Marker:Value 3 at timestamp 4.\r\nNAK Marker:.\r\n"},
        {"<identity><device_id>D1</device_id><version module=\"Main\"><version_number>1.2</version_number>"
         "<svnrevision>345</svnrevision><sandbox/><configuration>Application</configuration>"
         "<compile_date>Jan 1</compile_date><compile_time>10:00</compile_time>"
         "<compiler_version>9</compiler_version></version>"
         "<version module=\"Boot\"><configuration>Debug</configuration></version>"
         "<version module=\"Font\"/></identity>",
         "():\r\nDevice ID:D1\r\n"
         "Main Version:1.2 r345 Non-SVN Version as an Application on Jan 1 at 10:00 Compiler Version: 9\r\n"
         "Boot as a Debug\r\nFont is not installed.\r\n"},
        {"<sensors><sensor id=\"1\" value=\"on\" bits=\"10\"><name>Head</name><raw>512</raw><range>0-1023</range>"
         "<thresh_min>5</thresh_min><thresh_max>900</thresh_max></sensor><sensor/></sensors>",
         "():\r\nSensor: Name:Head ID:1 Value:on Raw Value(10 bits):512 Range 0-1023 Min Thresh:5 Max "
         "Thresh:900.\r\nSensor:.\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rendered(QString::fromUtf8(c.body)), QString::fromUtf8(c.text)) << c.body;
}

TEST(XmlStatusReaderTest, ReadsValuesAndTreatsBadPrinterDataAsAbsent)
{
    XmlStatusReader reader;
    QString version;
    EXPECT_EQ(reader.GetApplMode(), XmlStatusReader::ResultNoModel);
    EXPECT_EQ(reader.GetFWVersion(version), XmlStatusReader::ResultFailed);
    EXPECT_EQ(version, QStringLiteral("Could not be dertermined."));

    ASSERT_TRUE(reader.LoadXMLData(
        Doc(QStringLiteral("<model>M</model><identity><version><version_number>2.1</version_number></version>"
                           "</identity><status><code id=\"3\"/><code/><code id=\"x9\"/><code id=\"12\"/></status>"
                           "<parameters><parameter id=\"48\" current=\"1\"/></parameters>"
                           "<parameters tray=\"0\"><parameter id=\"48\" current=\"72\"/>"
                           "<parameter id=\"69\" current=\"wide\"/></parameters>"))));
    EXPECT_EQ(reader.GetApplMode(), XmlStatusReader::ResultNotXML) << "no module attribute";
    EXPECT_EQ(reader.GetFWVersion(version), XmlStatusReader::ResultDone);
    EXPECT_EQ(version, QStringLiteral("2.1"));
    int32_t count = -1;
    int32_t result = -1;
    EXPECT_EQ(reader.GetCurrentStatus(count, result), (QList<int32_t>{3, 12})) << "a code that is no number is passed";
    EXPECT_EQ(count, 2);
    EXPECT_EQ(result, XmlStatusReader::ResultDone);
    double value = -1;
    EXPECT_EQ(reader.GetParmResult(48, 0, value), XmlStatusReader::ResultDone);
    EXPECT_EQ(value, 72);
    value = -1;
    EXPECT_EQ(reader.GetParmResult(69, 0, value), XmlStatusReader::ResultParameterNotFound);
    EXPECT_EQ(reader.GetParmResult(48, 1, value), XmlStatusReader::ResultParameterNotFound);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(reader.XMLData(), QStringLiteral("M2.1"));

    reader.Invalidate();
    EXPECT_EQ(reader.XMLData(), QString());
    reader.GetCurrentStatus(count, result);
    EXPECT_EQ(result, XmlStatusReader::ResultNoStatusCode);
}

TEST(XmlStatusReaderTest, MalformedOrHostileDocumentsLoadEmpty)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile secret(folder.filePath(QStringLiteral("secret.txt")));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("SECRET");
    secret.close();

    const QString cases[] = {
        QStringLiteral("<norvale-calvenna-personality><model>"),
        QStringLiteral("x"),
        QString(),
        QStringLiteral("<a></b>"),
        QString(XmlStatusReader::MaxDocumentLength + 1, QLatin1Char(' ')),
    };
    XmlStatusReader reader;
    for (const QString& text : cases) {
        EXPECT_FALSE(reader.LoadXMLData(text)) << text.left(40).toStdString();
        QString rendered;
        reader.GetFormattedStringFromXML(rendered);
        EXPECT_EQ(rendered, QStringLiteral("():\r\n"));
    }

    // Nesting far deeper than any reply holds reads without exhausting the stack.
    const int depth = 200000;
    const QString deep = QStringLiteral("<norvale-calvenna-personality><model>") +
                         QStringLiteral("<a>").repeated(depth) + QStringLiteral("M") +
                         QStringLiteral("</a>").repeated(depth) +
                         QStringLiteral("</model></norvale-calvenna-personality>");
    ASSERT_TRUE(reader.LoadXMLData(deep));
    EXPECT_EQ(reader.XMLData(), QStringLiteral("M"));
    QString deepText;
    reader.GetFormattedStringFromXML(deepText);
    EXPECT_EQ(deepText, QStringLiteral("Message from M():\r\n"));

    const QString external = QStringLiteral("<!DOCTYPE norvale-calvenna-personality [<!ENTITY x SYSTEM \"file://") +
                             secret.fileName() +
                             QStringLiteral("\">]><norvale-calvenna-personality><model>&x;</model>"
                                            "</norvale-calvenna-personality>");
    reader.LoadXMLData(external);
    EXPECT_FALSE(reader.XMLData().contains(QStringLiteral("SECRET")));
}

TEST(XmlStatusReaderTest, WithoutAConnectionAnEnquiryFails)
{
    XmlStatusReader reader;
    EXPECT_EQ(reader.GetXMLData(XmlStatusReader::RequestStatus, 0, 20, true), XmlStatusReader::ResultFailed);
    const struct {
        int32_t kind;
        uint8_t parm;
        QByteArray bytes;
    } enquiries[] = {
        {0, 0, QByteArray("\x1b\x05\x01", 3)},
        {1, 48, QByteArray("\x1b\x05P0", 4)},
        {2, 2, QByteArray("\x1b\x05Q\x02", 4)},
        {3, 7, QByteArray("\x1b\x05\x05\x07", 4)},
        {4, 0,
         QByteArray("\x1b\x05"
                    "c",
                    3)},
        {5, 0, QByteArray()},
    };
    for (const auto& e : enquiries)
        EXPECT_EQ(XmlStatusReader::EnquiryBytes(e.kind, e.parm), e.bytes) << e.kind;
}
