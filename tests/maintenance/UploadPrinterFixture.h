#pragma once
// The connection on a pseudo-terminal printer, as the upload window's engines
// find it: serial, no handshake, no status polling, the port left open.

#include "HookedPortIO.h"
#include "PtyPrinter.h"
#include "printer/XmlStatusReader.h"
#include "support/ConnectionFixture.h"

#include <memory>

class UploadPrinterFixture : public ConnectionFixture {
protected:
    std::unique_ptr<platform::PortIOInterface> MakePortIO() override
    {
        auto io = std::make_unique<uploadtest::HookedPortIO>();
        hooks = io.get();
        return io;
    }

    // Starts the printer with its answers and makes it the transmit port.
    void StartPrinter(uploadtest::PtyPrinter::Answers answers = {})
    {
        printer = std::make_unique<uploadtest::PtyPrinter>(std::move(answers));
        ASSERT_FALSE(printer->SlavePath().isEmpty()) << "no pseudo-terminal";
        connection->CommSettings->Handshaking = QStringLiteral("None");
        connection->CommSettings->PollEnabled = false;
        connection->CommSettings->SerialReadTimeoutBase = 200;
        // Loading the settings opens the transmit port: the last printer's
        // terminal may be another test process's by now.
        UsePort(printer->SlavePath(), true);
        connection->LoadAllSettings();
        ASSERT_EQ(connection->QueryOpenPorts(true), clsCommuncation::OpenDone);
        xml.objCommObject = connection.get();
    }

    void TearDown() override
    {
        ConnectionFixture::TearDown();
        printer.reset();
    }

    // What the printer was sent, once it holds at least count bytes.
    QByteArray ReceivedAtLeast(qsizetype count)
    {
        WaitFor([&] { return printer->Received().size() >= count; });
        return printer->Received();
    }

    uploadtest::HookedPortIO* hooks = nullptr;
    std::unique_ptr<uploadtest::PtyPrinter> printer;
    XmlStatusReader xml;
    bool bootLoadPending = false;
};
