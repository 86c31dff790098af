#pragma once
// The print spooler (CUPS): its printer queues, raw jobs sent to one, and the
// device a queue prints to. The server is the one the user's CUPS
// configuration (or CUPS_SERVER) names.

#include <QByteArray>
#include <QList>
#include <QString>

#include <future>

namespace platform {

struct SpoolerPrinter {
    QString name;
    QString deviceUri; // where the queue sends its jobs; empty when the server does not say
    // Stopped: jobs are kept until the queue is started again.
    bool offline = false;
};

struct SpoolerResult {
    bool ok = false;
    QString error; // the spooler's text of the failure
};

// The queues in the spooler's order; none when the server cannot be reached.
QList<SpoolerPrinter> SpoolerPrinters();

// The same, asked for on a thread of its own, for a caller with other work to
// do before it needs them: opening the library and the server's answer take a
// noticeable part of the program's start. get() waits for the queues.
std::future<QList<SpoolerPrinter>> SpoolerPrintersAhead();

// The data as one raw job (no filter touches the bytes) under that title.
SpoolerResult SpoolRawJob(const QString& printer, const QString& title, const QByteArray& data);

struct SpoolerValue {
    bool queueFound = false;
    bool valueFound = false;
    QString text;
};

// One of the queue's values as text, by the name of its attribute; "DeviceID"
// is the printer's IEEE 1284 device ID.
SpoolerValue SpoolerPrinterValue(const QString& printer, const QString& valueName);

// Points the queue at another device; needs the right to administer the queue.
SpoolerResult SetSpoolerDeviceUri(const QString& printer, const QString& deviceUri);

} // namespace platform
