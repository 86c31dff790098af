// The emulator behind the connection's port "Emulation Mode", wired as its
// owner wires it: written bytes go in, replies come back through the read path.
#include "EmuRecorder.h"

#include "support/ConnectionFixture.h"

namespace {

class EmulatorConnection : public ConnectionFixture {
protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        UsePort(clsCommuncation::kEmulationMode, false);
        connection->CommSettings->ConcatenationTimer = 0;
        emulator = std::make_unique<clsEmulator>();
        emulator->SetActiveReplyReporting(true);
        QObject::connect(connection.get(), &clsCommuncation::EmulationDataOutByt,
                         [this](const QByteArray& data, int32_t length) { emulator->RecieveByteData(data, length); });
        QObject::connect(emulator.get(), &clsEmulator::DataReady,
                         [this](int32_t length) { connection->EmulationDataAvailable(length); });
        QObject::connect(connection.get(), &clsCommuncation::RequestEmulationDataIn,
                         [this](QByteArray& data, int32_t count) { data = emulator->ReadFromEmulator(count); });
        QObject::connect(connection.get(), &clsCommuncation::DataPost,
                         [this](const QByteArray& data, int32_t, const QString&) { received.append(data); });
    }

    void TearDown() override
    {
        emulator.reset();
        ConnectionFixture::TearDown();
    }

    void Send(const QByteArray& bytes)
    {
        received.clear();
        ASSERT_EQ(connection->WriteDataByt(bytes, int32_t(bytes.size()), false, true), 0);
    }

    std::unique_ptr<clsEmulator> emulator;
    QList<QByteArray> received;
};

TEST_F(EmulatorConnection, EnquiryRepliesComeBackThroughTheReadPath)
{
    Send("\x1B\x05\x01");
    EXPECT_EQ(received, QList<QByteArray>({QByteArray("\x06", 1)}));
    emulator->SetErrorStatus(4, true);
    Send("Text\n\x1B\x05\x01\x1B\x06Z");
    EXPECT_EQ(received, QList<QByteArray>({QByteArray("\x15\x04", 2), QByteArray("Z")}));
    EXPECT_EQ(emulator->DataLengthInQueue(), 0);
    // An enquiry split over two writes is answered once, when it is complete.
    Send("\x1B\x05");
    EXPECT_TRUE(received.isEmpty());
    Send("E");
    EXPECT_EQ(received, QList<QByteArray>({QByteArray("\x11\x04\x01\x02\x09\x84", 6)}));
}

} // namespace
