// Feeds a device's descriptor bytes, as sysfs reports them, to the USB
// descriptor readers, and checks that what they accept is what it claims to be.
#include "FuzzSupport.h"
#include "usb/USBDescriptors.h"
#include "usb/USBErrors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    ClearUSBErrors();
    USBDescriptorSet set;
    if (SplitDescriptorSet(bytes, set)) {
        fuzz::Require(set.Device.size() == USBDeviceDescriptorLength);
        qsizetype total = set.Device.size();
        for (const QByteArray& configurationBytes : set.Configurations)
            total += configurationBytes.size();
        fuzz::Require(total == bytes.size());
        fuzz::Require(CountedDeviceDescriptor(set.Device, {"m", "p", "s"}).FieldCount <= 13);
        for (const QByteArray& configurationBytes : set.Configurations) {
            USBRawConfiguration configuration;
            if (!GetConnectedDeviceConfiguration(configurationBytes, configuration)) {
                fuzz::Require(USBGetErrorList().ErrorCount > 0);
                continue;
            }
            fuzz::Require(configuration.Descriptor.wTotalLength <= configurationBytes.size());
            fuzz::Require(configuration.Interfaces.size() == configuration.Descriptor.bNumInterfaces);
            for (const USBRawInterface& interface : configuration.Interfaces)
                fuzz::Require(interface.Endpoints.size() == interface.Descriptor.bNumEndpoints);
            fuzz::Require(CountedConfiguration(configuration.Descriptor, {}).FieldCount <= 6);
        }
    }
    // Every reader at every start, walking as the configuration reader walks.
    for (qint32 start = 0; start < bytes.size(); ++start) {
        qint32 at = start;
        qint32 left = 0;
        USBRawEndpointDescriptor endpoint;
        if (ReadEndPointDescriptor(endpoint, bytes, at, left, true, true)) {
            fuzz::Require(at == start + endpoint.bLength && at + left == bytes.size());
            fuzz::Require(CountedEndpoint(endpoint).FieldCount <= 5);
        }
        at = start;
        left = 0;
        USBRawInterfaceDescriptor interface;
        if (ReadInterfaceDescriptor(interface, bytes, at, left, true, true))
            fuzz::Require(at == start + interface.bLength && CountedInterface(interface, {}).FieldCount <= 8);
    }
    return 0;
}
