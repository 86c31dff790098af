#pragma once
// Printer state files for emulator tests: images built with the real writer,
// and a state file that stays in the configuration folder while it lives.

#include "emulator/EmuParameterTable.h"
#include "emulator/EmuStateFile.h"
#include "emulator/clsEmulator.h"
#include "platform/DamagedFileAside.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

inline EmuStateFile::ParameterBlock TableDefaults()
{
    EmuStateFile::ParameterBlock parameters{};
    for (int n = 0; n < EmuParameterTable::ParameterCount; ++n)
        parameters[size_t(n)] = EmuParameterTable::DefaultValue(n);
    return parameters;
}

inline QByteArray StateImage(const QByteArray& body)
{
    int zlibResult = 0;
    return EmuStateFile::BuildImage(body, zlibResult).value();
}

inline QByteArray StateImage(const EmuFlash& flash, const EmuStateFile::ParameterBlock& parameters)
{
    return StateImage(EmuStateFile::PackBody(flash, parameters));
}

inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The emulator's state file while the object lives; removed afterwards, with
// the copy kept of it when it was refused, so that later tests start from the
// built-in default.
class ScopedStateFile {
public:
    explicit ScopedStateFile(const QByteArray& image) { WriteFile(clsEmulator::StateFilePath(), image); }
    ~ScopedStateFile()
    {
        QFile::remove(clsEmulator::StateFilePath());
        QFile::remove(platform::DamagedCopyPath(clsEmulator::StateFilePath()));
    }
    ScopedStateFile(const ScopedStateFile&) = delete;
    ScopedStateFile& operator=(const ScopedStateFile&) = delete;
};

// A printer whose flash holds no fonts and the table's parameters.
class BareFlash : public ScopedStateFile {
public:
    BareFlash() : ScopedStateFile(StateImage(EmuFlash{}, TableDefaults())) {}
};
