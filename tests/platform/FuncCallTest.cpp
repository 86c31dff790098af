// Calls by name into a library of the tests' own and into the C library.

#include "platform/clsFuncCall.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const QString kTarget = QStringLiteral(QV_CALL_TARGET);

} // namespace

TEST(FuncCallTest, ArgumentsArriveInOrderFromNoneToTheMost)
{
    clsFuncCall call;
    ASSERT_TRUE(call.LibraryName(kTarget)) << call.LoadError().toStdString();
    EXPECT_EQ(call.CallFunction("qv_none", {}), 42);
    const std::vector<clsFuncCall::Argument> three{1, 2, 3};
    EXPECT_EQ(call.CallFunction("qv_order", three), 123) << "the first argument is the first parameter";
    EXPECT_EQ(call.CallFunction("qv_minus_one", {}), -1);

    std::vector<clsFuncCall::Argument> most;
    int32_t expected = 0;
    for (int32_t i = 1; i <= clsFuncCall::MaxArguments; ++i) {
        most.emplace_back(i);
        expected += i * i;
    }
    EXPECT_EQ(call.CallFunction("qv_weigh29", most), expected);
    most.emplace_back(30);
    EXPECT_EQ(call.CallFunction("qv_weigh29", most), std::nullopt) << "more than the most is refused";
}

TEST(FuncCallTest, BuffersAreReadAndWrittenInPlace)
{
    clsFuncCall call;
    ASSERT_TRUE(call.LibraryName(kTarget));
    QByteArray text("Mixed 9");
    const std::vector<clsFuncCall::Argument> arguments{text.data()};
    EXPECT_EQ(call.CallFunction("qv_upper", arguments), 7) << "the text went in";
    EXPECT_EQ(text, "MIXED 9") << "and came back changed";
}

TEST(FuncCallTest, MissingNamesAndLibrariesAreRefusedWithoutACall)
{
    clsFuncCall call;
    EXPECT_FALSE(call.LibraryName(QStringLiteral("libquorvel-none.so")));
    EXPECT_FALSE(call.LoadError().isEmpty());
    EXPECT_EQ(call.Handle(), nullptr);
    EXPECT_FALSE(call.FunctionExists("qv_none"));

    ASSERT_TRUE(call.LibraryName(kTarget));
    EXPECT_TRUE(call.FunctionExists("qv_add"));
    EXPECT_FALSE(call.FunctionExists("qv_missing"));
    EXPECT_EQ(call.CallFunction("qv_missing", {}), std::nullopt);
}

TEST(FuncCallTest, TheSameLibraryLoadedTwiceHasOneHandleAndTheCLibraryIsReached)
{
    clsFuncCall first;
    clsFuncCall second;
    ASSERT_TRUE(first.LibraryName(kTarget));
    ASSERT_TRUE(second.LibraryName(kTarget));
    EXPECT_EQ(first.Handle(), second.Handle());

    clsFuncCall libc;
    ASSERT_TRUE(libc.LibraryName(QStringLiteral("libc.so.6")));
    const std::vector<clsFuncCall::Argument> negative{-7};
    EXPECT_EQ(libc.CallFunction("abs", negative), 7);
}
