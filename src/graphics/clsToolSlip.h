#pragma once
// Prints slips as raster graphics: the slip, written in the kiosk printer's
// own language, is rendered page by page by a private emulated printer, and
// each finished page is converted into raster commands that go to the
// connection or back to the caller.

#include "emulator/clsEmulator.h"
#include "graphics/RasterGraphicsConverter.h"

#include <QByteArray>
#include <QObject>

#include <cstdint>

class clsCommuncation;

class clsToolSlip final : public QObject {
    Q_OBJECT
public:
    explicit clsToolSlip(QObject* parent = nullptr);

    // Loads the built-in default printer state; false leaves everything as it was.
    [[nodiscard]] bool Startup();

    int32_t BufferWidth() const { return m_emulator.ImageBufferWidth(); }
    // Drops the page begun, then lays pages out Bytes wide.
    void SetBufferWidth(int32_t Bytes);
    int32_t HeadToCutter() const { return m_emulator.HeadToCutter(); }
    void SetHeadToCutter(int32_t Lines) { m_emulator.SetHeadToCutter(Lines); }
    int32_t CutterToPresenter() const { return m_emulator.CutterToPresenter(); }
    void SetCutterToPresenter(int32_t Lines) { m_emulator.SetCutterToPresenter(Lines); }
    // A cut and eject follows every page.
    bool AutoCut = true;
    // 0 plain dot lines, 1 compressed, 2 the wide-head stream; other values change nothing.
    int32_t CompressionMode() const;
    void SetCompressionMode(int32_t Mode);
    void AbortCurrentPage() { m_emulator.AbortCurrentPage(); }
    // Finished pages are written here; not owned.
    clsCommuncation* CommunicationsObject = nullptr;

    // Prints the printer's self-test page on 54-byte paper.
    void ST();
    void PrintString(const QString& Text);
    void PrintBytes(const QByteArray& Bytes, qsizetype Count);
    // The raster commands of every page the bytes finish, kept instead of written.
    QByteArray PrintBytesAndReturnResult(const QByteArray& Bytes, qsizetype Count);

private:
    void PageFinished(const QByteArray& Image, int32_t Lines);
    // Reports a page that had no connection to go to, once the emulator is done.
    void ThrowPendingFailure();

    // Starts from the built-in default and never touches the user's state file.
    clsEmulator m_emulator{clsEmulator::StateStore::Private};
    RasterGraphicsConverter m_converter;
    bool m_advanced = false;
    bool m_compress = false;
    // Pages go to m_result instead of the connection while PrintBytesAndReturnResult runs.
    bool m_returnResult = false;
    bool m_pageWithoutConnection = false;
    QByteArray m_result;
};
