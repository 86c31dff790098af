#include "USBErrors.h"

namespace {

USBErrorList& Errors()
{
    static USBErrorList list;
    return list;
}

} // namespace

void ClearUSBErrors() { Errors() = {}; }

void AddUSBError(qint32 code, const QString& source, qint32 location, qint32 kind)
{
    USBErrorList& list = Errors();
    list.Errors.append({code, source, location, kind});
    list.ErrorCount = qint32(list.Errors.size());
}

void AddUSBInternalError(qint32 code, const QString& source, qint32 location)
{
    AddUSBError(code, source, location, USBErrorKind::Internal);
}

void AddUSBApiError(qint32 windowsError, const QString& source, qint32 location)
{
    if (windowsError == 0)
        AddUSBInternalError(USBError::UnknownApiError, source, location);
    else
        AddUSBError(windowsError, source, location, USBErrorKind::Windows);
}

void AddUSBErrorTrace(const QString& source, qint32 location)
{
    const USBErrorList& list = Errors();
    if (list.Errors.isEmpty())
        AddUSBError(-1, source, location, USBErrorKind::Trace);
    else
        AddUSBError(list.Errors.last().Code, source, location, list.Errors.last().ErrorKind);
}

USBErrorList USBGetErrorList() { return Errors(); }

QString USBErrorText(qint32 code)
{
    switch (code) {
    case USBError::Internal:
        return QStringLiteral("Internal error");
    case USBError::IllegalFunctionCall:
        return QStringLiteral("Illegal function call");
    case USBError::UnknownApiError:
        return QStringLiteral("Unknown Windows API error");
    case USBError::DataError:
        return QStringLiteral("Data error");
    case USBError::InvalidData:
        return QStringLiteral("Invalid data");
    case USBError::OutOfData:
        return QStringLiteral("Out of data");
    case USBError::MissingNodeName:
        return QStringLiteral("Missing node name");
    case USBError::NoDeviceConnected:
        return QStringLiteral("No device connected");
    case USBError::PortNotFound:
        return QStringLiteral("Port not found");
    case USBError::UnsupportedHubType:
        return QStringLiteral("Unsupported USB hub type");
    case USBError::UnsupportedRegistryValue:
        return QStringLiteral("Unsupported registry value");
    default:
        return QStringLiteral("<Undefined error>");
    }
}
