// The XML collection file: what it holds is checked with a reader of its own
// (another XML parser, zlib's CRC-32, base64 and UTF-16 decoded here), and
// damaged files are refused without touching the window.
#include "documents/clsQVXSaveLoad.h"

#include "FakeSaveLoadForm.h"
#include "documents/clsSaveLoadManager.h"
#include "documents/clsSingleStoredFileByt.h"
#include "support/CoreFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <zlib.h>

#include <map>

namespace {

// One element of the file as an independent reader sees it.
struct Element {
    QString name;
    std::map<QString, QString> attributes;
    QString text;
    QList<Element> children;

    const Element* Child(const QString& wanted) const
    {
        for (const Element& child : children)
            if (child.name == wanted)
                return &child;
        return nullptr;
    }
    QString Attribute(const QString& key) const { return attributes.contains(key) ? attributes.at(key) : "<none>"; }
};

Element ReadElement(QXmlStreamReader& xml)
{
    Element element{xml.name().toString(), {}, {}, {}};
    for (const QXmlStreamAttribute& attribute : xml.attributes())
        element.attributes[attribute.qualifiedName().toString()] = attribute.value().toString();
    while (xml.readNext() != QXmlStreamReader::EndElement && !xml.hasError()) {
        if (xml.isStartElement())
            element.children.append(ReadElement(xml));
        else if (xml.isCharacters())
            element.text += xml.text();
    }
    return element;
}

Element ReadRoot(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    xml.readNextStartElement();
    Element root = ReadElement(xml);
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return root;
}

// The bytes of a binary element, checked against its crc32 and length attributes.
QByteArray CheckedBytes(const Element& element)
{
    const QByteArray bytes = QByteArray::fromBase64(element.text.toLatin1());
    EXPECT_EQ(element.Attribute("dt:dt"), "bin.base64");
    EXPECT_EQ(element.Attribute("length"), QString::number(bytes.size()));
    if (bytes.isEmpty()) {
        EXPECT_EQ(element.Attribute("crc32"), "<none>");
    } else {
        const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size()));
        EXPECT_EQ(element.Attribute("crc32"), QString::number(crc, 16).toUpper());
    }
    return bytes;
}

QString FromUtf16Le(const QByteArray& bytes)
{
    QString text;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text += QChar(char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8));
    return text;
}

std::shared_ptr<clsSingleStoredFileByt> Record(const QString& name, int32_t format, const QByteArray& data)
{
    auto record = std::make_shared<clsSingleStoredFileByt>();
    record->SetName(name);
    record->SetCompressionFormat(format);
    record->SetUncompressedData(data);
    return record;
}

class XmlCollectionTest : public CoreFixture {
protected:
    QString Write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    // A window that already holds a document, so that a refused file shows whether it changed anything.
    static void FillOld(FakeSaveLoadForm& form)
    {
        form.script = QStringLiteral("old text");
        form.loopText = QStringLiteral("7");
        form.changed = true;
    }

    QTemporaryDir folder;
    clsQVXSaveLoad processor;
};

TEST_F(XmlCollectionTest, DocumentWithResourcesIsWrittenInItsLayoutAndReadsBackEqual)
{
    const QString script = QStringLiteral("Grüße <h 1B40> € ✓\r\nzweite Zeile   ");
    const QByteArray picture = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(300, '\x07');
    FakeSaveLoadForm source;
    source.script = script;
    source.loopText = QStringLiteral(" 3 ");
    source.loopBox = 1;
    source.interOpId = QStringLiteral("5F0C");
    source.fileName = folder.filePath("doc.qvx");
    auto compressed = Record(QStringLiteral("logo.bmp"), clsSingleStoredFileByt::FormatCompressed, picture);
    compressed->SetDescription(QStringLiteral("Café logo"));
    compressed->SetGeneralLongValue(-12);
    auto plain = Record(QStringLiteral("font"), clsSingleStoredFileByt::FormatPlain, QByteArray("\x00\x01\x02", 3));
    plain->SetGeneralByteArray("80mm");
    ASSERT_EQ(source.EasyAddResourceBySingleStoredFile(compressed, true), 0);
    ASSERT_EQ(source.EasyAddResourceBySingleStoredFile(plain, true), 0);

    ASSERT_EQ(processor.SaveFile(source), SaveLoadDone);
    EXPECT_FALSE(source.changed);
    EXPECT_EQ(processor.ResultMessage(),
              QStringLiteral("Saved to file %1. %2 bytes written.\r\n")
                  .arg(source.fileName, SaveLoadProcessor::GroupedNumber(QFile(source.fileName).size())));

    const Element root = ReadRoot(source.fileName);
    EXPECT_EQ(root.name, "Quorvel");
    EXPECT_EQ(root.Attribute("Type"), "xmlcollection");
    EXPECT_EQ(root.Attribute("FormatVersion"), "1");
    const Element& collection = root.children.value(0);
    ASSERT_EQ(collection.name, "collection");
    const Element* text = collection.Child("script_text");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Attribute("encoding"), "utf-16");
    EXPECT_EQ(FromUtf16Le(CheckedBytes(*text)), script);
    EXPECT_EQ(collection.Child("loop_count")->text, " 3 ");
    EXPECT_EQ(collection.Child("loop_enabled")->text, "1");
    EXPECT_EQ(collection.Child("interop_id")->text, "5F0C");
    const QList<Element>& resources = collection.Child("resources")->children;
    ASSERT_EQ(resources.size(), 2);
    const Element& first = resources[0];
    EXPECT_EQ(first.name, "single_resource");
    EXPECT_EQ(first.Attribute("type"), "verbose");
    QStringList order;
    for (const Element& child : first.children)
        order << child.name;
    EXPECT_EQ(order, QStringList({"name", "description", "original_file_name", "file_type", "target_compression_format",
                                  "general_long", "general_byte_array", "uncompressed_data"}));
    EXPECT_EQ(first.Child("description")->text, "Café logo");
    EXPECT_EQ(first.Child("target_compression_format")->text, "compressed");
    EXPECT_EQ(first.Child("general_long")->text, "-12");
    EXPECT_EQ(CheckedBytes(*first.Child("general_byte_array")), QByteArray());
    EXPECT_EQ(first.Child("uncompressed_data")->Attribute("encoding"), "binary");
    EXPECT_EQ(CheckedBytes(*first.Child("uncompressed_data")), picture) << "kept compressed, written plain";
    EXPECT_EQ(resources[1].Child("target_compression_format")->text, "uncompressed");
    EXPECT_EQ(CheckedBytes(*resources[1].Child("general_byte_array")), "80mm");
    EXPECT_EQ(CheckedBytes(*resources[1].Child("uncompressed_data")), QByteArray("\x00\x01\x02", 3));

    FakeSaveLoadForm read;
    read.fileName = source.fileName;
    ASSERT_EQ(processor.OpenFile(read), SaveLoadDone) << processor.LastErrorDesc().toStdString();
    EXPECT_EQ(read.script, script);
    EXPECT_EQ(read.loopText, " 3 ");
    EXPECT_EQ(read.loopBox, 1);
    EXPECT_EQ(read.interOpId, "5F0C");
    EXPECT_FALSE(read.changed);
    const auto files = read.files->NewEnum();
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0]->Name(), "logo.bmp");
    EXPECT_EQ(files[0]->Description(), "Café logo");
    EXPECT_EQ(files[0]->GeneralLongValue(), -12);
    EXPECT_EQ(files[0]->CompressionFormat(), clsSingleStoredFileByt::FormatCompressed);
    EXPECT_EQ(files[0]->GetData(), compressed->GetData()) << "compressed again on reading";
    EXPECT_EQ(files[1]->CompressionFormat(), clsSingleStoredFileByt::FormatPlain);
    EXPECT_EQ(files[1]->GetData(), QByteArray("\x00\x01\x02", 3));
    EXPECT_EQ(files[1]->GeneralByteArray(), "80mm");
}

TEST_F(XmlCollectionTest, EmptyDocumentWritesEmptyElementsAndReadsBackEmpty)
{
    FakeSaveLoadForm source;
    source.fileName = folder.filePath("empty.qvx");
    ASSERT_EQ(processor.SaveFile(source), SaveLoadDone);
    const Element collection = ReadRoot(source.fileName).children.value(0);
    EXPECT_EQ(CheckedBytes(*collection.Child("script_text")), QByteArray());
    EXPECT_EQ(collection.Child("interop_id")->text, "");
    EXPECT_TRUE(collection.Child("resources")->children.isEmpty());

    FakeSaveLoadForm read;
    FillOld(read);
    read.fileName = source.fileName;
    ASSERT_EQ(processor.OpenFile(read), SaveLoadDone);
    EXPECT_EQ(read.script, "");
    EXPECT_EQ(read.loopText, "1");
    EXPECT_EQ(read.files->TotalCount(), 0);
    EXPECT_FALSE(read.changed);
}

TEST_F(XmlCollectionTest, DamagedOrForeignFilesAreRefusedAndChangeNothing)
{
    const QByteArray hello = QByteArray("h\0i\0", 4);
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(hello.constData()), 4);
    const QByteArray goodScript = "<script_text encoding=\"utf-16\" crc32=\"" + QByteArray::number(quint32(crc), 16) +
                                  "\">" + hello.toBase64() + "</script_text>";
    const auto document = [](const QByteArray& inner) {
        return "<Quorvel Type=\"xmlcollection\"><collection>" + inner + "</collection></Quorvel>";
    };
    const auto resource = [&](const QByteArray& inner) {
        return document(goodScript + "<resources>" + inner + "</resources>");
    };
    const QString resourceWord = QStringLiteral("The only type of resource supported in this version of quorvel is "
                                                "'single_resource'. This file cannot be loaded by this version of "
                                                "Quorvel");
    struct Case {
        const char* what;
        QByteArray file;
        int32_t result;
        QString description;
    };
    const QList<Case> cases = {
        {"not XML", "QVC\x00\x01 binary", SaveLoadNotThisFormat, ""},
        {"another root", "<Workspace><collection/></Workspace>", SaveLoadNotThisFormat, ""},
        {"unclosed element", "<Quorvel><collection><script_text>", SaveLoadNotThisFormat, ""},
        {"wrong checksum",
         document("<script_text encoding=\"utf-16\" crc32=\"1234\">" + hello.toBase64() + "</script_text>"),
         SaveLoadFailedWithError,
         "The 'crc32' field of 'script_text' does not match the CRC of the data provided. The file may be corrupt, "
         "and will not be loaded"},
        {"other script encoding", document("<script_text encoding=\"utf-8\">aGk=</script_text>"),
         SaveLoadFailedWithError,
         "The type specified by the 'encoding' field of 'script_text' is not supported in this version of Quorvel. "
         "This Quorvel only supports 'utf-16' in this field"},
        {"missing encoding", document("<script_text>" + hello.toBase64() + "</script_text>"), SaveLoadFailedWithError,
         "The attribute 'encoding' is missing from 'script_text'. This attribute is required."},
        {"base64 that is none", document("<script_text encoding=\"utf-16\">a*b</script_text>"), SaveLoadFailedWithError,
         "Type mismatch: the value of 'script_text' is not base64"},
        {"foreign resource element", resource("<single_resource><name>a</name></single_resource><blob/>"),
         SaveLoadFailedWithError, resourceWord},
        {"other resource configuration", resource("<single_resource type=\"short\"><name>a</name></single_resource>"),
         SaveLoadFailedWithError,
         "The only configuration of resources supported in this version of Quorvel is 'verbose'. This file cannot "
         "be loaded by this version of Quorvel"},
        {"nameless resource", resource("<single_resource/>"), SaveLoadFailedWithError,
         "All resources must have the 'name' property."},
        {"resource data with a wrong checksum",
         resource("<single_resource><name>R</name><uncompressed_data encoding=\"binary\" "
                  "crc32=\"0\">AAEC</uncompressed_data></single_resource>"),
         SaveLoadFailedWithError,
         "The 'crc32' field of 'uncompressed_data' within resource 'R' does not match the CRC of the data provided. "
         "The file may be corrupt, and will not be loaded"},
        {"resource data without encoding",
         resource("<single_resource><name>R</name><general_byte_array>AAEC</general_byte_array></single_resource>"),
         SaveLoadFailedWithError,
         "The attribute 'encoding' is missing from 'general_byte_array' within resource 'R' . This attribute is "
         "required"},
        {"compressed data that do not decompress",
         resource("<single_resource><name>R</name><compressed_data encoding=\"binary\">" +
                  QByteArray("99999\0garbage", 13).toBase64() + "</compressed_data></single_resource>"),
         SaveLoadFailedWithError,
         "The 'compressed_data' of resource 'R' is damaged. The file may be corrupt, and will not be loaded"},
        {"a loop flag that is no Boolean", document(goodScript + "<loop_enabled>maybe</loop_enabled>"),
         SaveLoadFailedWithError, "Type mismatch: 'maybe' is no number"},
    };
    for (const Case& c : cases) {
        FakeSaveLoadForm form;
        FillOld(form);
        form.fileName = Write("bad.qvx", c.file);
        EXPECT_EQ(processor.OpenFile(form), c.result) << c.what;
        if (c.result == SaveLoadFailedWithError) {
            EXPECT_EQ(processor.LastErrorDesc(), c.description) << c.what;
        }
        EXPECT_EQ(form.script, "old text") << c.what;
        EXPECT_EQ(form.loopText, "7") << c.what;
        EXPECT_EQ(form.files->TotalCount(), 0) << c.what;
        EXPECT_TRUE(form.changed) << c.what;
    }
}

TEST_F(XmlCollectionTest, ReaderTakesWhatOtherWritersMayWrite)
{
    const QByteArray plain("resource bytes");
    int32_t code = 0;
    const QByteArray compressedForm = QByteArray::number(plain.size()) + '\0' + [&] {
        QByteArray out(64, '\0');
        uLongf length = uLongf(out.size());
        code = compress(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(plain.data()),
                        uLong(plain.size()));
        return out.left(qsizetype(length));
    }();
    ASSERT_EQ(code, Z_OK);
    const QByteArray text = QByteArray("o\0k\0", 4);
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(text.constData()), 4);
    // Lower-case checksum with leading zeros, base64 broken into lines, no loop
    // elements, a resource without type, both data forms, and an entity that
    // names a file of the system: it is never read.
    const QByteArray file =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE Quorvel [<!ENTITY secret SYSTEM \"file:///etc/passwd\">]>\n"
        "<Quorvel><collection>\n  <script_text encoding=\"utf-16\" crc32=\"000" +
        QByteArray::number(quint32(crc), 16) + "\">" + text.toBase64().insert(4, "\r\n") +
        "</script_text>\n  <interop_id>&secret;</interop_id>\n  <resources>\n    <single_resource>"
        "<name>R</name><uncompressed_data encoding=\"binary\">AAEC</uncompressed_data>"
        "<compressed_data encoding=\"binary\">" +
        compressedForm.toBase64() + "</compressed_data></single_resource>\n  </resources>\n</collection></Quorvel>";
    FakeSaveLoadForm form;
    form.fileName = Write("other.qvx", file);
    ASSERT_EQ(processor.OpenFile(form), SaveLoadDone) << processor.LastErrorDesc().toStdString();
    EXPECT_EQ(form.script, "ok");
    EXPECT_EQ(form.loopText, "1");
    EXPECT_EQ(form.loopBox, 0);
    EXPECT_FALSE(form.interOpId.contains("root")) << form.interOpId.toStdString();
    const auto files = form.files->NewEnum();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0]->CompressionFormat(), clsSingleStoredFileByt::FormatCompressed);
    EXPECT_EQ(files[0]->UncompressedData(), plain) << "the compressed data come last";
}

TEST_F(XmlCollectionTest, ResourceTheWindowRefusesFailsTheOpen)
{
    FakeSaveLoadForm source;
    source.fileName = folder.filePath("one.qvx");
    ASSERT_EQ(source.EasyAddResourceBySingleStoredFile(Record("pic", 0, "x"), true), 0);
    ASSERT_EQ(processor.SaveFile(source), SaveLoadDone);
    FakeSaveLoadForm read;
    read.fileName = source.fileName;
    read.addResult = -2;
    EXPECT_EQ(processor.OpenFile(read), SaveLoadFailedWithError);
    EXPECT_EQ(processor.LastErrorDesc(),
              "The resource 'pic could not be added to the collection due to an internal error");
}

TEST_F(XmlCollectionTest, ManagerOpensXmlCollectionsAndSavesThemAgainInTheirFormat)
{
    FakeWindows windows;
    clsSaveLoadManager manager;
    manager.SetWindows(&windows);
    FakeSaveLoadForm source;
    source.script = QStringLiteral("<ESC>@");
    source.fileName = folder.filePath("job.qvx");
    ASSERT_EQ(processor.SaveFile(source), SaveLoadDone);

    SaveLoadForm* opened = nullptr;
    ASSERT_EQ(manager.OpenByFilename(source.fileName, opened), SaveLoadDone);
    auto* form = static_cast<FakeSaveLoadForm*>(opened);
    EXPECT_EQ(form->script, "<ESC>@");
    ASSERT_TRUE(form->saveFormat);
    EXPECT_EQ(form->saveFormat->strFormatID, "QVXFile");
    EXPECT_EQ(form->saveFormat->strDescription, "Quorvel XML Collection");

    form->script += QStringLiteral("x");
    bool saveAs = false;
    EXPECT_EQ(manager.HandleSave(saveAs, *form), SaveLoadDone);
    FakeSaveLoadForm again;
    again.fileName = source.fileName;
    ASSERT_EQ(processor.OpenFile(again), SaveLoadDone);
    EXPECT_EQ(again.script, "<ESC>@x");
}

} // namespace
