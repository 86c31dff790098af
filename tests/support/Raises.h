#pragma once
// Checks that a call raises a RaisedError with the given number, source and
// description:
//   EXPECT_TRUE(qvtest::Raises([&] { heap.Clear(); }, number, "clsHeapArray", "..."));

#include "core/RaisedError.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstdint>

namespace qvtest {

template <typename Call>
::testing::AssertionResult Raises(Call&& call, int32_t number, const QString& source, const QString& description)
{
    try {
        call();
    } catch (const RaisedError& error) {
        if (error.Number() == number && error.Source() == source && error.Description() == description)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "raised " << error.Number() << " from " << error.Source().toStdString()
                                             << ": " << error.Description().toStdString();
    }
    return ::testing::AssertionFailure() << "nothing was raised";
}

} // namespace qvtest
