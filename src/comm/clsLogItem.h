#pragma once
// One record the data logger keeps while it is in cache mode, with the frame
// markers as they were when the record arrived.

#include <QByteArray>

#include <cstdint>

struct clsLogItem {
    enum WriteType : int32_t { WriteInput = 0, WriteOutput = 1 };

    int32_t lngDataLen = 0;
    WriteType enuWriteType = WriteInput;
    QByteArray bytData;
    QByteArray bytStartMarker;
    QByteArray bytEndMarker;
};
