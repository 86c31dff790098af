#pragma once
// A check on a private desktop of its own: made afresh for each check,
// skipped where no X server can start (failed in CI), failed where the
// desktop is not ready.

#include "QuorvelDesktop.h"

#include "support/NeedsXServer.h"

#include <gtest/gtest.h>

#include <memory>

class DesktopFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        desktop = std::make_unique<QuorvelDesktop>();
        if (!desktop->NoXServer().isEmpty())
            return qvtest::WithoutXServer(desktop->NoXServer().toStdString());
        ASSERT_EQ(desktop->NotReady(), QString());
    }

    std::unique_ptr<QuorvelDesktop> desktop;
};
