#pragma once
// The upload window's housekeeping button: the one maintenance command that
// fits the file kind and the printer family, sent on the connection.

#include <QString>

#include <cstdint>

class clsCommuncation;
class XmlStatusReader;

class PrinterHousekeeping {
public:
    enum Action : int32_t { None, EraseFonts, EraseLogotypes, ConfigurationPage, SelfTestPage };

    // The action for the kind box's text and the printer's family code.
    static Action ForKind(const QString& kind, int32_t family);

    // Carries the action out; the configuration page comes through the reader,
    // which talks on the connection. The connection's cancel flag is clear afterwards.
    static void Run(Action action, clsCommuncation& connection, XmlStatusReader& reader);
};
