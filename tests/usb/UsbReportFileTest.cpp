// The complete USB report file: its layout as an independent reader sees it,
// its refusals, and a reader that never trusts a count or a link.

#include "UsbReportFixture.h"

#include "documents/ByteFields.h"
#include "usb/UsbReportFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace usbtest;

namespace {

const QString kComputer = QStringLiteral("PC1 (12/12/2026 5:21:03 PM) \u00e9");

// The file with its checksum made right again, so that the reader looks past it.
QByteArray Resealed(QByteArray bytes)
{
    bytes.chop(4);
    ByteFields::AppendInt32(bytes, qint32(ByteFields::Crc32(bytes)));
    return bytes;
}

UsbReportStatus StatusOf(const QByteArray& bytes) { return ReadUsbReport(bytes).Status; }

QJsonObject ReadIndependently(const QByteArray& bytes)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("report.qvu");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral(QV_USB_QVU_READER), path});
    EXPECT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

QJsonArray Items(const QJsonValue& array) { return array.toObject()["items"].toArray(); }

TEST(UsbReportFileTest, AnIndependentReaderFindsHeaderRecordsAndChecksum)
{
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    const USBNodeList list = SampleList();
    const QJsonObject file = ReadIndependently(WriteUsbReport(list, kComputer));
    EXPECT_EQ(file["signature"].toString(), "QVU");
    EXPECT_EQ(file["version"].toInt(), 0);
    EXPECT_EQ(file["computer"].toString(), kComputer);
    EXPECT_TRUE(file["checksum_ok"].toBool());
    EXPECT_EQ(file["unread"].toInt(), 0);

    const QJsonObject read = file["list"].toObject();
    EXPECT_EQ(read["NodeCount"].toInt(), list.NodeCount);
    // Every entry is written, the unused capacity too.
    const QJsonArray nodes = Items(read["Nodes"]);
    ASSERT_EQ(nodes.size(), list.Nodes.size());
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        const QJsonObject n = nodes[i].toObject();
        const USBNodeLink& link = list.Nodes[i];
        const USBNodeLink seen{quint8(n["Kind"].toInt()), n["DataIndex"].toInt(), n["Parent"].toInt(),
                               n["FirstChild"].toInt(),   n["LastChild"].toInt(), n["PrevSibling"].toInt(),
                               n["NextSibling"].toInt()};
        EXPECT_EQ(seen, link) << "node " << i;
    }
    const QJsonObject data = read["Data"].toObject();
    EXPECT_EQ(data["DeviceCount"].toInt(), 2);
    EXPECT_EQ(Items(data["Devices"]).size(), USBDetailCapacityStep);
    EXPECT_EQ(Items(data["Ports"]).size(), list.Data.Ports.size());
    const QJsonObject controller = Items(data["HostControllers"])[0].toObject();
    EXPECT_EQ(controller["ControllerIndex"].toInt(), USBNullIndex);
    EXPECT_EQ(controller["DriverDescription"].toString(), "xHCI Host Controller");
    const QJsonObject hub = Items(data["Hubs"])[0].toObject();
    EXPECT_EQ(hub["Hub"].toObject()["PortRemovable"].toObject()["lower"].toInt(), 1);
    EXPECT_EQ(Items(hub["Hub"].toObject()["PortRemovable"]), QJsonArray({true, true, false, false}));
    EXPECT_EQ(hub["Device"].toObject()["NodeName"].toString(), "1-1");
    const QJsonObject printer = Items(data["Devices"])[0].toObject();
    EXPECT_EQ(printer["DeviceDescriptor"].toObject()["Product"].toString(), "NORVALE KP-300 Kiosk Printer");
    EXPECT_EQ(printer["DeviceDescriptor"].toObject()["VendorID"].toInt(), 0x1234);
    EXPECT_EQ(printer["DriverKeyName"].toString(), kPrinterKey);
    EXPECT_EQ(Items(printer["Pipes"])[1].toObject()["Endpoint"].toObject()["EndpointAddress"].toInt(), 0x82);
    const QJsonObject interface = Items(printer["Configuration"].toObject()["Interfaces"])[0].toObject();
    EXPECT_EQ(interface["Descriptor"].toObject()["Interface"].toString(), "Printer");
    EXPECT_EQ(Items(interface["Endpoints"]).size(), 2);
}

TEST(UsbReportFileTest, ByteLayoutOfTextsArraysAndAnEmptyList)
{
    NodeListBuilder b;
    b.AddRootHub({"Hub", 2, 0, 0, 0, 0, false, false, {true, false}}, 0);
    const QByteArray bytes = WriteUsbReport(b.list, "PC");
    EXPECT_EQ(bytes.left(13), QByteArray("QVU\0\0\0\0\2\0\0\0PC", 13));
    EXPECT_TRUE(bytes.contains(QByteArray::fromHex("0300487562")));
    EXPECT_TRUE(bytes.contains(QByteArray::fromHex("01000200000001000000FFFF0000")));

    // Only the root: every detail list is the dimension count 0 alone.
    NodeListBuilder root;
    const QByteArray empty = WriteUsbReport(root.list, "");
    const QByteArray tail = empty.mid(empty.size() - 4 - 5 * 6, 5 * 6);
    EXPECT_EQ(tail, QByteArray(30, '\0'));
    const UsbReportContents read = ReadUsbReport(empty);
    ASSERT_EQ(read.Status, UsbReportStatus::Loaded);
    EXPECT_EQ(read.List, root.list);
}

TEST(UsbReportFileTest, ReadsBackWhatItWrote)
{
    const USBNodeList list = SampleList();
    const UsbReportContents read = ReadUsbReport(WriteUsbReport(list, kComputer));
    ASSERT_EQ(read.Status, UsbReportStatus::Loaded);
    EXPECT_EQ(read.ComputerText, kComputer);
    EXPECT_EQ(read.List, list);

    // A list emptied because the computer had no devices loads as one without nodes.
    USBNodeList none;
    none.Nodes.resize(USBNodeCapacityStep);
    EXPECT_EQ(ReadUsbReport(WriteUsbReport(none, "")).List, none);
}

TEST(UsbReportFileTest, RefusesOtherFilesNewerVersionsAndAnyChangedByte)
{
    const QByteArray good = WriteUsbReport(SampleList(), kComputer);
    QByteArray lower = good;
    lower.replace(0, 3, "qvu");
    EXPECT_EQ(StatusOf(lower), UsbReportStatus::NotAReport);
    EXPECT_EQ(StatusOf(QByteArray("QV")), UsbReportStatus::NotAReport);
    EXPECT_EQ(StatusOf(QByteArray()), UsbReportStatus::NotAReport);

    // The version is looked at before the checksum; -1 passes.
    QByteArray newer = good;
    newer[3] = 1;
    EXPECT_EQ(StatusOf(newer), UsbReportStatus::NewerVersion);
    QByteArray older = good;
    older.replace(3, 4, QByteArray(4, '\xFF'));
    EXPECT_EQ(StatusOf(older), UsbReportStatus::BadChecksum);
    EXPECT_EQ(StatusOf(Resealed(older)), UsbReportStatus::Loaded);

    for (qsizetype at = 7; at < good.size(); ++at) {
        QByteArray flipped = good;
        flipped[at] = char(flipped[at] ^ 0x10);
        ASSERT_EQ(StatusOf(flipped), UsbReportStatus::BadChecksum) << "byte " << at;
    }
    EXPECT_EQ(UsbReportRefusal(UsbReportStatus::BadChecksum),
              "This Quorvel USB Report has an invalid checksum and cannot be loaded.");
}

TEST(UsbReportFileTest, LyingLengthsAndCutFilesAreDamagedNeverLoaded)
{
    const QByteArray good = WriteUsbReport(SampleList(), kComputer);
    // Every length the file can be cut to, sealed again so that its records are read.
    for (qsizetype size = 3; size < good.size(); ++size) {
        QByteArray cut = good.left(size);
        if (size >= 15)
            cut = Resealed(cut);
        const UsbReportStatus status = StatusOf(cut);
        ASSERT_TRUE(status == UsbReportStatus::Damaged) << "size " << size << " gave " << int(status);
    }
    const qint32 textLength = qint32(ByteFields::Int32At(good, 7));
    const qsizetype list = 11 + textLength;
    const struct {
        const char* what;
        qsizetype offset;
        QByteArray bytes;
    } lies[] = {
        {"text length past the end", 7, QByteArray::fromHex("FFFFFF7F")},
        {"negative text length", 7, QByteArray::fromHex("FFFFFFFF")},
        {"node count past the nodes", list, QByteArray::fromHex("33000000")},
        {"negative node count", list, QByteArray::fromHex("FFFFFFFF")},
        {"two dimensions", list + 4, QByteArray::fromHex("0200")},
        {"node array count past the end", list + 6, QByteArray::fromHex("FFFFFF7F")},
        {"negative element count", list + 6, QByteArray::fromHex("FFFFFFFF")},
        {"node array lower bound 1", list + 10, QByteArray::fromHex("01000000")},
        {"root of another kind", list + 14, QByteArray::fromHex("02")},
        {"root with a parent", list + 14 + 5, QByteArray::fromHex("00000000")},
        {"first child outside", list + 14 + 9, QByteArray::fromHex("63000000")},
        {"first child null, last child set", list + 14 + 9, QByteArray::fromHex("00000080")},
        {"controller record outside its list", list + 14 + 25 + 1, QByteArray::fromHex("05000000")},
        {"controller parent is itself", list + 14 + 25 + 5, QByteArray::fromHex("01000000")},
        {"unknown kind", list + 14 + 25, QByteArray::fromHex("08")},
    };
    for (const auto& lie : lies) {
        QByteArray bytes = good;
        bytes.replace(lie.offset, lie.bytes.size(), lie.bytes);
        EXPECT_EQ(StatusOf(Resealed(bytes)), UsbReportStatus::Damaged) << lie.what;
    }
    QByteArray trailing = good;
    trailing.insert(good.size() - 4, '\0');
    EXPECT_EQ(StatusOf(Resealed(trailing)), UsbReportStatus::Damaged);
}

TEST(UsbReportFileTest, LinksThatLoopOrDisagreeAreDamaged)
{
    const QList<std::function<void(USBNodeList&)>> breaks = {
        // A sibling chain that returns to its start.
        [](USBNodeList& l) { l.Nodes[4].NextSibling = 3; },
        // A child whose parent is another node.
        [](USBNodeList& l) { l.Nodes[6].Parent = 2; },
        // A back link that disagrees with the chain.
        [](USBNodeList& l) { l.Nodes[7].PrevSibling = 8; },
        // A last child that is not the chain's end.
        [](USBNodeList& l) { l.Nodes[2].LastChild = 3; },
        // A used node that no chain reaches.
        [](USBNodeList& l) {
            l.Nodes[4].NextSibling = USBNullIndex;
            l.Nodes[3].NextSibling = USBNullIndex;
            l.Nodes[2].LastChild = 3;
        },
        // A record count larger than its list.
        [](USBNodeList& l) { l.Data.DeviceCount = 11; },
        // A detail index that points past the used records.
        [](USBNodeList& l) { l.Nodes[11].DataIndex = 2; },
    };
    for (qsizetype i = 0; i < breaks.size(); ++i) {
        USBNodeList list = SampleList();
        breaks[i](list);
        EXPECT_EQ(StatusOf(WriteUsbReport(list, "")), UsbReportStatus::Damaged) << "case " << i;
    }
}

TEST(UsbReportFileTest, ComputerTextNamesTheMomentWithoutTimeZone)
{
    const QDateTime moment(QDate(2026, 12, 12), QTime(17, 21, 3));
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QString text = UsbReportComputerText("PC1", moment, us);
    EXPECT_TRUE(text.startsWith("PC1 (" + us.toString(moment.date(), QLocale::ShortFormat) + " "))
        << text.toStdString();
    EXPECT_TRUE(text.contains("5:21:03")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("PM)")) << text.toStdString();
    const QString german = UsbReportComputerText("PC1", moment, QLocale(QLocale::German, QLocale::Germany));
    EXPECT_TRUE(german.endsWith(" 17:21:03)")) << german.toStdString();
}

} // namespace
