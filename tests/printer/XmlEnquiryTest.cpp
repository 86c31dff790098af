// The XML status reader's enquiries against a network printer on loopback that
// answers each enquiry it knows.

#include "printer/XmlStatusReader.h"

#include "support/ConnectionFixture.h"
#include "support/EnquiryPrinter.h"

#include <gtest/gtest.h>

namespace {

const QByteArray kModeCheck("\x1b\x05P\x42", 4);
const QByteArray kStatus("\x1b\x05\x01", 3);
const QByteArray kPersonality("<norvale-calvenna-personality><model module=\"Application\">K80</model>"
                              "<parameters tray=\"0\"><parameter id=\"48\" current=\"80\"/></parameters>"
                              "</norvale-calvenna-personality>");

} // namespace

using qvtest::EnquiryPrinter;

class XmlEnquiryTest : public ConnectionFixture {
protected:
    int32_t Ask(EnquiryPrinter& printer, int32_t kind, uint8_t parm, bool skipCheck)
    {
        UsePort(printer.Port(), true);
        reader.objCommObject = connection.get();
        return reader.GetXMLData(kind, parm, 20, skipCheck);
    }
    XmlStatusReader reader;
};

TEST_F(XmlEnquiryTest, APrinterOutOfXmlModeGetsNoRequest)
{
    EnquiryPrinter printer({{kModeCheck, QByteArray(1, '\0')}});
    EXPECT_EQ(Ask(printer, XmlStatusReader::RequestParameter, 48, false), XmlStatusReader::ResultNotInXMLMode);
    EXPECT_EQ(printer.Received(), kModeCheck);
}

TEST_F(XmlEnquiryTest, WithTheCheckSkippedOnlyTheRequestGoesOut)
{
    EnquiryPrinter printer({{QByteArray("\x1b\x05P0", 4), kPersonality}, {kStatus, QByteArray("junk")}});
    EXPECT_EQ(Ask(printer, XmlStatusReader::RequestParameter, 48, true), XmlStatusReader::ResultDone);
    EXPECT_EQ(printer.Received(), QByteArray("\x1b\x05P0", 4));
    double width = 0;
    EXPECT_EQ(reader.GetParmResult(48, 0, width), XmlStatusReader::ResultDone);
    EXPECT_EQ(width, 80);
    EXPECT_EQ(reader.GetApplMode(), XmlStatusReader::ResultApplication);

    EXPECT_EQ(Ask(printer, XmlStatusReader::RequestStatus, 0, true), XmlStatusReader::ResultNotXML);
    EXPECT_EQ(reader.GetApplMode(), XmlStatusReader::ResultNoModel) << "a reply that is no XML empties the document";
}

TEST_F(XmlEnquiryTest, ASilentModeCheckFallsBackToTheStatusEnquiry)
{
    EnquiryPrinter printer({{kModeCheck, QByteArray()},
                            {kStatus, kPersonality},
                            {QByteArray("\x1b\x05"
                                        "c"),
                             kPersonality}});
    EXPECT_EQ(Ask(printer, XmlStatusReader::RequestConfiguration, 0, false), XmlStatusReader::ResultDone);
    EXPECT_EQ(printer.Received(), kModeCheck + kStatus +
                                      QByteArray("\x1b\x05"
                                                 "c"));
}

TEST_F(XmlEnquiryTest, TheConfigurationPageAsksThePrinterAndPrintsOnIt)
{
    const QByteArray paper48("<norvale-calvenna-personality><model module=\"Application\">K80</model>"
                             "<parameters><parameter id=\"48\" current=\"0\"/></parameters>"
                             "</norvale-calvenna-personality>");
    const QByteArray paper69("<norvale-calvenna-personality><model module=\"Application\">K80</model>"
                             "<parameters><parameter id=\"69\" current=\"58\"/></parameters>"
                             "</norvale-calvenna-personality>");
    const QByteArray configuration("<norvale-calvenna-personality><model module=\"Application\">K80</model>"
                                   "<identity><id>CPU1</id></identity></norvale-calvenna-personality>");
    const QByteArray width48("\x1b\x05P0", 4);
    const QByteArray width69("\x1b\x05PE", 4);
    const QByteArray askConfiguration("\x1b\x05\x63", 3);
    const QByteArray tray("\x1b\x05Q\x00", 4);
    EnquiryPrinter printer({{kModeCheck, kPersonality},
                            {width48, paper48},
                            {width69, paper69},
                            {askConfiguration, configuration},
                            {tray, kPersonality}});
    UsePort(printer.Port(), true);
    reader.objCommObject = connection.get();
    const QByteArray enquiries = kModeCheck + width48 + kModeCheck + width69 + askConfiguration + kModeCheck + tray;

    // The printer gets the page 58 bytes wide, as it is made offline from the same replies.
    XmlStatusReader offline;
    const QByteArray page = offline.DoXMLConfigPage(false, true, true, QString::fromLatin1(configuration),
                                                    QString::fromLatin1(kPersonality), 58);
    ASSERT_FALSE(page.isEmpty());
    EXPECT_TRUE(reader.DoXMLConfigPage(false, false, false, QString(), QString(), 0).isEmpty());
    EXPECT_TRUE(WaitFor([&] { return printer.Received().size() >= enquiries.size() + page.size(); }));
    EXPECT_EQ(printer.Received(), enquiries + page);
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(XmlEnquiryTest, TheConfigurationPageStopsWhenThePaperWidthCannotBeRead)
{
    EnquiryPrinter printer({{kModeCheck, QByteArray(1, '\0')}});
    UsePort(printer.Port(), true);
    reader.objCommObject = connection.get();
    EXPECT_TRUE(reader.DoXMLConfigPage(false, false, false, QString(), QString(), 0).isEmpty());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].text.startsWith(QStringLiteral("The printer is not currently in XML mode.")));
    EXPECT_EQ(printer.Received(), kModeCheck);
}
