#pragma once
// A fresh registry over an empty configuration folder, with scripted answers
// to message boxes and the error window.

#include "core/ErrorReporter.h"
#include "platform/MessageBox.h"

#include <QList>
#include <QString>

#include "support/QtPrinters.h"
#include "support/ScriptedFileDialogs.h"

#include <gtest/gtest.h>

class CoreFixture : public ::testing::Test {
public:
    // Reads the settings file as text.
    static QString SettingsFileText();
    static QString ConfigurationFile(const QString& name);

protected:
    void SetUp() override;
    void TearDown() override;

    // Answers for message boxes, taken in order; every question asked is kept.
    QList<int> answers;
    QList<platform::MessageRequest> asked;
    // Answers for file dialogs, taken in order (Cancel when none is left);
    // every dialog shown is kept.
    qvtest::ScriptedFileDialogs files;
    // The error window's choice and the records it was shown.
    int32_t errorChoice = ErrorReporter::ChoiceResume;
    QStringList shownRecords;

private:
    platform::MessageBoxHandler m_previousHandler;
};
