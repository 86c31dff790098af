#pragma once
// A connection to a VKQ printer on loopback, the custom entries of a fresh
// settings file, and a session over both whose reports are recorded.

#include "RecordedReply.h"
#include "VkqPrinter.h"
#include "support/ConnectionFixture.h"

#include "app/Startup.h"
#include "core/SettingsFile.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "vkq/VkqCustomEntries.h"
#include "vkq/VkqSession.h"

class VkqFixture : public ConnectionFixture {
protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        Globals()->objSettings = std::make_shared<clsSettings>();
        Startup::BindSettings(*Globals()->objSettings, QStringLiteral("/Quorvel/generalsettings"));
        ASSERT_NE(printer.Port(), 0) << "no loopback listener";
        UsePort(QStringLiteral("TCP/IP:127.0.0.1:%1").arg(printer.Port()), true);
        entries = std::make_unique<VkqCustomEntries>(Globals()->objXMLSettings, mdlGeneral::SettingsFilePath());
        session = std::make_unique<VkqSession>(*connection, *entries);
        QObject::connect(session.get(), &VkqSession::StatusColourShown,
                         [this](int32_t colour) { colours.append(colour); });
        QObject::connect(session.get(), &VkqSession::ManualValueChanged,
                         [this](const QString& value) { manualValues.append(value); });
        QObject::connect(session.get(), &VkqSession::NodeShown,
                         [this](const VkqNodeView& view) { shownLines.append(view.fullLine); });
    }
    void TearDown() override
    {
        session.reset();
        entries.reset();
        ConnectionFixture::TearDown();
    }
    // The printer answers the setting list with the recorded one.
    void LoadRecordedList()
    {
        printer.Answer(R"(! U1 getvar "allcv")", RecordedAllcv());
        session->RefreshList();
        ASSERT_EQ(session->StatusText(), QStringLiteral("Values retrieved successfully."));
    }
    QStringList RootTexts() const
    {
        QStringList texts;
        for (const VkqTree::Node* node : session->Tree().Roots())
            texts.append(node->text);
        return texts;
    }
    // What the printer read after the list.
    QByteArray ReceivedAfterList() const
    {
        return printer.Received().mid(qsizetype(qstrlen("! U1 getvar \"allcv\"\r\n")));
    }

    VkqPrinter printer;
    std::unique_ptr<VkqCustomEntries> entries;
    std::unique_ptr<VkqSession> session;
    QList<int32_t> colours;
    QStringList manualValues;
    QStringList shownLines;
};
