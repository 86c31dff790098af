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
