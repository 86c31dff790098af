// The XML status reader's enquiries against a network printer on loopback that
// answers each enquiry it knows.

#include "printer/XmlStatusReader.h"

#include "support/ConnectionFixture.h"

#include <gtest/gtest.h>

#include <QMap>

#include <atomic>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QByteArray kModeCheck("\x1b\x05P\x42", 4);
const QByteArray kStatus("\x1b\x05\x01", 3);
const QByteArray kPersonality("<norvale-calvenna-personality><model module=\"Application\">K80</model>"
                              "<parameters tray=\"0\"><parameter id=\"48\" current=\"80\"/></parameters>"
                              "</norvale-calvenna-personality>");

// Answers every enquiry of its table as soon as it has read it, in a thread of
// its own, over as many connections as come; keeps everything it read.
class EnquiryPrinter {
public:
    explicit EnquiryPrinter(QMap<QByteArray, QByteArray> answers) : m_answers(std::move(answers))
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_listener, 4) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~EnquiryPrinter()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_listener);
    }
    EnquiryPrinter(const EnquiryPrinter&) = delete;
    EnquiryPrinter& operator=(const EnquiryPrinter&) = delete;

    QString Port() const { return QStringLiteral("TCP/IP:127.0.0.1:%1").arg(m_port); }
    QByteArray Received() const
    {
        std::lock_guard lock(m_mutex);
        return m_received;
    }

private:
    static bool Ready(int fd)
    {
        pollfd entry{fd, POLLIN, 0};
        return ::poll(&entry, 1, 5) > 0;
    }
    void Serve()
    {
        while (!m_stop) {
            if (!Ready(m_listener))
                continue;
            const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            QByteArray pending;
            char buffer[256];
            while (!m_stop) {
                if (!Ready(fd))
                    continue;
                const ssize_t got = ::read(fd, buffer, sizeof buffer);
                if (got <= 0)
                    break;
                pending.append(buffer, got);
                {
                    std::lock_guard lock(m_mutex);
                    m_received.append(buffer, got);
                }
                for (auto answer = m_answers.cbegin(); answer != m_answers.cend(); ++answer)
                    if (pending.endsWith(answer.key())) {
                        pending.clear();
                        if (!answer.value().isEmpty())
                            (void)::write(fd, answer.value().constData(), size_t(answer.value().size()));
                    }
            }
            ::close(fd);
        }
    }

    const QMap<QByteArray, QByteArray> m_answers;
    int m_listener = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    QByteArray m_received;
    std::thread m_thread;
};

} // namespace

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
