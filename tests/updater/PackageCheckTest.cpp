#include "updater/PackageCheck.h"

#include <gtest/gtest.h>

TEST(PackageCheckTest, APackageMustMatchItsStatedChecksumAndSize)
{
    // CRC-32 of "123456789" is CBF43926; of "a" it is E8B7BE43; of "abc" 352441C2.
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* attributes;
        PackageCheck::Result result;
    };
    using R = PackageCheck::Result;
    const Case cases[] = {
        {"matching", "123456789", "CRC32=\"CBF43926\"", R::Good},
        {"lower case", "123456789", "CRC32=\"cbf43926\"", R::Good},
        {"leading zeros", "123456789", "CRC32=\"00CBF43926\"", R::Good},
        {"matching size", "abc", "CRC32=\"352441C2\" Size=\"3\"", R::Good},
        {"wrong checksum", "123456789", "CRC32=\"CBF43927\"", R::Mismatch},
        {"no checksum", "123456789", "", R::Mismatch},
        {"checksum not a number", "123456789", "CRC32=\"CBF4392G\"", R::Mismatch},
        {"checksum too wide", "a", "CRC32=\"1E8B7BE43\"", R::Mismatch},
        {"wrong size", "abc", "CRC32=\"352441C2\" Size=\"4\"", R::Mismatch},
        {"size not a number", "abc", "CRC32=\"352441C2\" Size=\"3k\"", R::Mismatch},
        {"empty", "", "CRC32=\"0\"", R::Empty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pugi::xml_document list;
        ASSERT_TRUE(list.load_string((std::string("<File ") + c.attributes + "/>").c_str()));
        EXPECT_EQ(PackageCheck::CheckPackage(c.bytes, list.child("File")), c.result);
    }
}

TEST(PackageCheckTest, TheTransferStopsAtTheStatedSizeOrTheLimit)
{
    pugi::xml_document list;
    ASSERT_TRUE(list.load_string("<l><File Size=\"1000\"/><File Size=\"99999999999999\"/><File/></l>"));
    const pugi::xml_node first = list.child("l").first_child();
    EXPECT_EQ(PackageCheck::TransferLimit(first), 1000);
    EXPECT_EQ(PackageCheck::TransferLimit(first.next_sibling()), PackageCheck::kMaxPackageBytes);
    EXPECT_EQ(PackageCheck::TransferLimit(first.next_sibling().next_sibling()), PackageCheck::kMaxPackageBytes);
}

TEST(PackageCheckTest, ACorePackageIsRefusedWhereTheProgramFolderIsNotTheUsers)
{
    struct Case {
        const char* name;
        const char* attributes;
        bool writable;
        bool refused;
    };
    const Case cases[] = {
        {"core by type, system folder", "Type=\"AppEXE\" UUID=\"1\"", false, true},
        {"core by its identifier, system folder", "Type=\"SimpleFiles\" UUID=\"FF30567435F2B180E4C2447618000000\"",
         false, true},
        {"core, the user's folder", "Type=\"AppEXE\"", true, false},
        {"plain files, system folder", "Type=\"SimpleFiles\" UUID=\"2\"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pugi::xml_document list;
        ASSERT_TRUE(list.load_string((std::string("<File ") + c.attributes + "/>").c_str()));
        const QString refusal =
            PackageCheck::CoreInstallRefusal(list.child("File"), QStringLiteral("/usr/bin"), c.writable);
        EXPECT_EQ(!refusal.isEmpty(), c.refused);
        if (c.refused) {
            EXPECT_TRUE(refusal.contains(QStringLiteral("/usr/bin")));
            EXPECT_TRUE(refusal.contains(QStringLiteral("package manager")));
        }
    }
}
