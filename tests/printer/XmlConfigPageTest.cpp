// The configuration page written from canned configuration and parameter documents.

#include "printer/XmlConfigPage.h"

#include "graphics/clsToolSlip.h"
#include "printer/XmlStatusReader.h"

#include "support/CoreFixture.h"

namespace {

const QByteArray kCrLf = "\r\n";
const QByteArray N0("\x1B\x4E\x00", 3);
const QByteArray N1("\x1B\x4E\x01", 3);
const QByteArray N2("\x1B\x4E\x02", 3);
const QByteArray B1("\x1B\x42\x01", 3);
const QByteArray B0("\x1B\x42\x00", 3);
const QByteArray I1("\x1B\x69\x01", 3);
const QByteArray I0("\x1B\x69\x00", 3);

QByteArray Personality(const QByteArray& body)
{
    return "<norvale-calvenna-personality>" + body + "</norvale-calvenna-personality>";
}

class XmlConfigPageTest : public CoreFixture {
protected:
    pugi::xml_node Root(const QByteArray& xml)
    {
        document.load_buffer(xml.constData(), size_t(xml.size()));
        return document.document_element();
    }
    QByteArray Version(const QByteArray& body)
    {
        QByteArray page;
        XmlConfigPage::VersionPart(page, Root(Personality(body)));
        return page;
    }
    QByteArray Parameters(const QByteArray& body)
    {
        QByteArray page;
        XmlConfigPage::ParameterPart(page, Root(Personality(body)));
        return page;
    }
    // The page's raster data as the renderer makes it for that page text.
    static QByteArray Rendered(const QByteArray& page, int32_t width)
    {
        clsToolSlip slip;
        EXPECT_TRUE(slip.Startup());
        slip.SetBufferWidth(width);
        slip.SetHeadToCutter(0);
        slip.SetCutterToPresenter(0);
        slip.SetCompressionMode(2);
        return slip.PrintBytesAndReturnResult(page, page.size());
    }

    pugi::xml_document document;
};

TEST_F(XmlConfigPageTest, UptimeNamesTheUnitsThatAreNotZero)
{
    struct Case {
        int32_t tick;
        double count;
        QString text;
    };
    for (const Case& c :
         {Case{1000, 90061000, QStringLiteral("1d 1h 1m 1s")},
          Case{1000000, 8 * 86400 + 30, QStringLiteral("1w 1d 30s")}, Case{1000000, 0, QStringLiteral("0s")},
          Case{500000, 119, QStringLiteral("1m 0s")}, Case{500000, 117, QStringLiteral("58s")},
          Case{1000000, 3600, QStringLiteral("1h 0s")}, Case{2147483647, 1e300, QStringLiteral("0s")},
          Case{1000, std::numeric_limits<double>::quiet_NaN(), QStringLiteral("0s")}}) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(XmlConfigPage::FormatUptime(c.tick, c.count), c.text);
    }
}

TEST_F(XmlConfigPageTest, TheVersionPartFromTheConfigurationReply)
{
    const QByteArray model = "<model module=\"Application\">K80</model>";
    QByteArray heading;
    XmlConfigPage::Heading(heading, Root("<model>K80</model>"));
    EXPECT_TRUE(heading.contains("K80 Kiosk Printer"));

    EXPECT_EQ(Version("<identity><id>7</id></identity>"), QByteArray()) << "no model, no version part";
    EXPECT_EQ(Version(model + "<servicemode/><serial_number/><identity><version module=\"Boot\"/>"
                              "<tick>1000</tick><id>CPU9</id><uptime>90061000</uptime><tick>x</tick>"
                              "<uptime>5</uptime></identity>"),
              heading + N0 + "Current Mode: " + N2 + "Application in Service Mode" + kCrLf + N1 +
                  "Unit has no serial number." + kCrLf + kCrLf + B1 + "Module:Boot" + B0 + kCrLf +
                  "There is no Boot installed." + kCrLf + kCrLf + N0 + "CPU ID:" + N2 + "CPU9" + kCrLf + N0 +
                  "Uptime:" + N2 + "1d 1h 1m 1s" + kCrLf + kCrLf);
    EXPECT_EQ(Version(model + "<serial_number>S1</serial_number><identity><version module=\"App\">"
                              "<version_number>2.1</version_number><sandbox/><other>x</other></version></identity>"),
              heading + N0 + "Current Mode: " + N2 + "Application" + kCrLf + N0 + "Serial Number: " + N2 + "S1" +
                  kCrLf + kCrLf + B1 + "Module:App" + B0 + kCrLf + N0 + "Version:" + N2 + "2.1" + kCrLf + N0 +
                  "Version is not SVN committed." + kCrLf + kCrLf);
}

TEST_F(XmlConfigPageTest, ParameterLinesAreGroupedInFivesAcrossBlocks)
{
    QByteArray body = "<model module=\"Application\">K80</model><parameters tray=\"0\">";
    for (int id = 1; id <= 12; ++id)
        body += "<parameter id=\"" + QByteArray::number(id) + "\" current=\"1\"><name>P</name></parameter>";
    body += "</parameters><parameters tray=\"2\"><parameter id=\"7\" current=\"3\"><stored>4</stored></parameter>"
            "<parameter id=\"1234\"><stored>N/A</stored></parameter><parameter/></parameters>";
    const QByteArray page = Parameters(body);
    QByteArray expected = B1 + "Parameters (Default Tray):" + B0 + kCrLf + I1 + "No. Name" + N2 + "Value" + I0 + kCrLf;
    for (int id = 1; id <= 12; ++id) {
        expected += QByteArray::number(id).rightJustified(3, ' ') + ": P" + N2 + "1" + kCrLf;
        if (id % 5 == 0)
            expected += kCrLf;
    }
    expected += kCrLf + B1 + "Parameters (Tray 2):" + B0 + kCrLf + I1 + "No. Name" + N2 + "Value" + I0 + kCrLf +
                "  7: " + N2 + "3*" + kCrLf + "1234: " + N2 + "N/A" + kCrLf + N2 + "N/A" + kCrLf + kCrLf + kCrLf;
    EXPECT_EQ(page, expected);
    EXPECT_EQ(Parameters("<parameters><parameter id=\"1\"/></parameters>"), QByteArray()) << "no model";
}

TEST_F(XmlConfigPageTest, WithoutAConnectionThePageIsRenderedFromTheGivenReplies)
{
    const QByteArray parameters = Personality("<model module=\"Application\">K80</model>"
                                              "<parameters><parameter id=\"48\" current=\"80\"/></parameters>");
    const QByteArray configuration = Personality("<model module=\"Boot\">K80</model>");
    QByteArray versions;
    XmlConfigPage::VersionPart(versions, Root(configuration));
    QByteArray blocks;
    XmlConfigPage::ParameterPart(blocks, Root(parameters));
    const QByteArray tail = N1 + "Pixel Test Block" + kCrLf +
                            QByteArray("\x1B\x72\x00\x00\x00\x00\x04\x00\x00\x78\x00\x1B\x4A\x08", 14) + N1 +
                            "Configuration Page Complete" + kCrLf + '\x1E';
    for (const auto& [override, width] : {std::pair{0, 80}, {30, 54}, {200, 80}, {60, 60}}) {
        SCOPED_TRACE(override);
        XmlStatusReader reader;
        const QByteArray page = QByteArray("\x1B&P0") + char(width - 6) + versions + blocks + tail;
        EXPECT_EQ(reader.DoXMLConfigPage(false, true, true, QString::fromLatin1(configuration),
                                         QString::fromLatin1(parameters), uint8_t(override)),
                  Rendered(page, width));
    }
    EXPECT_TRUE(asked.isEmpty());

    XmlStatusReader reader;
    EXPECT_TRUE(reader.DoXMLConfigPage(false, true, true, QString(), QStringLiteral("<broken"), 0).isEmpty());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].text.startsWith(QStringLiteral("The XML data did not parse correctly. The error was ")));
}

} // namespace
