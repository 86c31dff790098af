#include "script/commands/clsExplain.h"

#include "printer/clsPrinter.h"
#include "support/CoreFixture.h"

#include <gtest/gtest.h>

namespace {

QByteArray B(std::initializer_list<int> bytes)
{
    QByteArray data;
    for (const int byte : bytes)
        data.append(char(byte));
    return data;
}

const QString kStart = QStringLiteral("<ESC>S<* Start PVS Series Compressed Graphic Line>\r\n");
const QString kRunOut = QStringLiteral("<* Stream ran out of bytes before complete>\r\n");

class Selection final : public ExplainSelection {
public:
    QString text;
    int32_t start = 10;
    int32_t selectedStart = -1;
    int32_t selectedLength = -1;
    QString replacement;

    QString SelText() const override { return text; }
    int32_t SelStart() const override { return start; }
    void Select(int32_t from, int32_t length) override
    {
        selectedStart = from;
        selectedLength = length;
    }
    void ReplaceSelection(const QString& with) override { replacement = with; }
};

} // namespace

TEST(ExplainTest, NamesEveryPartOfACompressedGraphicLine)
{
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {B({0x1B, 'S', 5, 0, 0x83, 0x0A, 0x0B, 0x0C, 0}),
         kStart + QStringLiteral(
                      "<005>\t\t\t\t<* Stream Size>\r\n\t<000>\t\t\t\t<* Left Margin, 0 bytes>\r\n"
                      "\t<131><SEQ 0A0B0C>\t\t<* Move Data, 3 bytes>\r\n\t<000>\t\t\t\t<** End Of Row Marker>\r\n")},
        {B({0x1B, 'X', 'S', 4, 2, 1, 1, 1, 2}),
         kStart +
             QStringLiteral("<004>\t\t\t\t<* Stream Size>\r\n\t<002>\t\t\t\t<* Left Margin, 2 bytes>\r\n"
                            "\t<1><001>\t\t\t<* Repeat Line, 1 time>\r\n\t<1><002>\t\t\t<* Repeat Line, 2 times>\r\n") +
             kRunOut},
        {B({0x1B, 'S', 6, 0, 0x05, 0xAA, 0x02, 0x80, 0x11, 0x22}),
         kStart +
             QStringLiteral("<006>\t\t\t\t<* Stream Size>\r\n\t<000>\t\t\t\t<* Left Margin, 0 bytes>\r\n"
                            "\t<005><170>\t\t\t<* Expand Byte, Repeat 170 5 times>\r\n"
                            "\t<002>\t\t\t\t<* STREAM ERROR: Undefined>\r\n\t<128><SEQ 11>\t\t\t<* Flat Mode>\r\n") +
             kRunOut},
        {B({0x1B, 'S', 9, 0, 0x85, 0x01}),
         kStart +
             QStringLiteral("<009>\t\t\t\t<* Stream Size>\r\n\t<000>\t\t\t\t<* Left Margin, 0 bytes>\r\n"
                            "\t<133><SEQ 01>\t\t\t<* Move Data, 5 bytes>\r\n") +
             kRunOut},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clsExplain::ExplainBytes(c.bytes).value_or(QStringLiteral("(none)")), c.text)
            << c.bytes.toHex().constData();

    for (const QByteArray& none : {QByteArray(), B({0x41, 0x42}), B({0x1B}), B({0x1B, 0x41}), B({0x1B, 'S'})})
        EXPECT_FALSE(clsExplain::ExplainBytes(none).has_value()) << none.toHex().constData();
}

TEST(ExplainTest, LongTokensGoOnALineOfTheirOwn)
{
    const QByteArray bytes = B({0x1B, 'S', 12, 0, 0x8A, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    const QString text = clsExplain::ExplainBytes(bytes).value_or(QString());
    EXPECT_TRUE(
        text.endsWith(QStringLiteral("\t\t\t\t<* Move Data, 10 bytes>\r\n\t<138><SEQ 0102030405060708090A>\r\n")))
        << text.toStdString();
}

class ExplainRunTest : public CoreFixture {};

TEST_F(ExplainRunTest, ReplacesTheSelectionOnlyForThePVSSeriesAndSaysWhenItCannot)
{
    clsPrinter pvs;
    pvs.setLegacyInterfaceEnum(clsExplain::kPVSFamily);
    clsPrinter other;
    other.setLegacyInterfaceEnum(3);
    other.setPrinterName(QStringLiteral("Bench Printer"));
    clsExplain explain;

    Selection graphic;
    graphic.text = QStringLiteral("<ESC>S<5><0><131><10><11><12><0>");
    answers = {platform::vbOK};
    explain.Explain(graphic, &other);
    EXPECT_TRUE(graphic.replacement.isEmpty());
    ASSERT_EQ(asked.size(), 1) << "another family is told when Explain applies";
    EXPECT_EQ(asked.front().text, QStringLiteral("Explain applies to printers of the PVS12 family only. The current "
                                                 "printer profile is Bench Printer."));
    asked.clear();
    explain.Explain(graphic, &pvs);
    EXPECT_TRUE(graphic.replacement.startsWith(kStart));
    EXPECT_TRUE(asked.isEmpty());

    Selection text;
    text.text = QStringLiteral("AB");
    answers = {platform::vbOK};
    explain.Explain(text, &pvs);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.front().text, QStringLiteral("Explain could not explain this."));
    EXPECT_TRUE(text.replacement.isEmpty());

    Selection faulty;
    faulty.text = QStringLiteral("ab<FOO>");
    answers = {platform::vbOK};
    explain.Explain(faulty, &pvs);
    EXPECT_EQ(faulty.selectedStart, 10 + 3) << "the unknown name, counted in the whole text";
    EXPECT_TRUE(faulty.replacement.isEmpty());
}
