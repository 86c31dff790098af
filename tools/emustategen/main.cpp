// Writes the emulated printer's default state file to the path given.

#include "DefaultStateBuilder.h"

#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: qv_emustategen <DefaultPrinterState.tes>\n");
        return 2;
    }
    try {
        const EmuStateFile::State state = DefaultStateBuilder::Build();
        int zlibResult = 0;
        const std::optional<QByteArray> image =
            EmuStateFile::BuildImage(EmuStateFile::PackBody(state.Flash, state.Parameters), zlibResult);
        if (!image)
            throw std::runtime_error("compression failed");
        QSaveFile file(QString::fromLocal8Bit(argv[1]));
        if (!file.open(QIODevice::WriteOnly) || file.write(*image) != image->size() || !file.commit())
            throw std::runtime_error(file.errorString().toStdString());
        std::printf("%lld bytes written\n", static_cast<long long>(image->size()));
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "qv_emustategen: %s\n", failure.what());
        return 1;
    }
    return 0;
}
