#!/usr/bin/env python3
"""Reads a USB report file (.qvu) from its byte layout alone, so that the
tests can hold the program's writer against it. Prints one JSON object with
the header, the checksum verdict and the node list, every record as a
dictionary of its fields; arrays as {"lower": bound, "items": [...]}.

usage: qvu_reader.py FILE
"""
import json
import struct
import sys
import zlib


class Reader:
    def __init__(self, data, pos, end):
        self.data, self.pos, self.end = data, pos, end

    def take(self, fmt):
        size = struct.calcsize(fmt)
        if self.pos + size > self.end:
            raise ValueError('field past the end at %d' % self.pos)
        value, = struct.unpack_from(fmt, self.data, self.pos)
        self.pos += size
        return value

    def byte(self):
        return self.take('<B')

    def integer(self):
        return self.take('<h')

    def long(self):
        return self.take('<i')

    def boolean(self):
        value = self.take('<H')
        if value not in (0, 0xFFFF):
            raise ValueError('boolean %04x' % value)
        return value == 0xFFFF

    def text(self):
        length = self.take('<H')
        if self.pos + length > self.end:
            raise ValueError('text past the end')
        raw = self.data[self.pos:self.pos + length]
        self.pos += length
        return raw.decode('cp1252')

    def array(self, element):
        dimensions = self.take('<H')
        if dimensions == 0:
            return {'lower': None, 'items': []}
        if dimensions != 1:
            raise ValueError('%d dimensions' % dimensions)
        count, lower = self.long(), self.long()
        return {'lower': lower, 'items': [element() for _ in range(count)]}

    def record(self, fields):
        return {name: read() for name, read in fields}


def node_list(r):
    def link():
        return r.record([('Kind', r.byte), ('DataIndex', r.long), ('Parent', r.long), ('FirstChild', r.long),
                         ('LastChild', r.long), ('PrevSibling', r.long), ('NextSibling', r.long)])

    def controller():
        return r.record([('ControllerIndex', r.long), ('ControllerPath', r.text), ('ClassName', r.text),
                         ('ClassGuid', r.text), ('DriverKeyName', r.text), ('DriverDescription', r.text),
                         ('RootHubName', r.text)])

    def hub():
        return r.record([('HubName', r.text), ('NumberOfPorts', r.long), ('PowerSwitchingMode', r.byte),
                         ('OverCurrentMode', r.byte), ('PowerOnToPowerGood', r.long),
                         ('HubControlCurrent', r.long), ('IsCompoundDevice', r.boolean),
                         ('IsBusPowered', r.boolean), ('PortRemovable', lambda: r.array(r.boolean))])

    def port():
        return r.record([('HubName', r.text), ('PortNumber', r.long), ('DeviceRemovable', r.boolean),
                         ('ConnectionStatus', r.long)])

    def endpoint():
        return r.record([('FieldCount', r.byte), ('DescriptorType', r.byte), ('EndpointAddress', r.byte),
                         ('Attributes', r.byte), ('MaxPacketSize', r.integer), ('Interval', r.byte)])

    def interface():
        return r.record([('Descriptor', lambda: r.record([
            ('FieldCount', r.byte), ('DescriptorType', r.byte), ('InterfaceNumber', r.byte),
            ('AlternateSetting', r.byte), ('NumEndpoints', r.long), ('InterfaceClass', r.byte),
            ('InterfaceSubClass', r.byte), ('InterfaceProtocol', r.byte), ('Interface', r.text)])),
            ('Endpoints', lambda: r.array(endpoint))])

    def configuration():
        return r.record([('Descriptor', lambda: r.record([
            ('FieldCount', r.byte), ('DescriptorType', r.byte), ('NumInterfaces', r.long),
            ('ConfigurationValue', r.byte), ('Configuration', r.text), ('Attributes', r.byte),
            ('MaxPower', r.byte)])), ('Interfaces', lambda: r.array(interface))])

    def device():
        return r.record([
            ('DeviceRemovable', r.boolean), ('ConnectionStatus', r.long),
            ('DeviceDescriptor', lambda: r.record([
                ('FieldCount', r.byte), ('DescriptorType', r.byte), ('USBVersionMajor', r.byte),
                ('USBVersionMinor', r.byte), ('DeviceClass', r.byte), ('DeviceSubClass', r.byte),
                ('DeviceProtocol', r.byte), ('MaxPacketSize0', r.byte), ('VendorID', r.integer),
                ('ProductID', r.integer), ('DeviceVersionMajor', r.byte), ('DeviceVersionMinor', r.byte),
                ('Manufacturer', r.text), ('Product', r.text), ('SerialNumber', r.text),
                ('NumConfigurations', r.byte)])),
            ('CurrentConfigurationValue', r.byte), ('Speed', r.byte), ('DeviceAddress', r.integer),
            ('NumberOfOpenPipes', r.long), ('PipeCount', r.long),
            ('Pipes', lambda: r.array(lambda: r.record([('Endpoint', endpoint), ('ScheduleOffset', r.long)]))),
            ('DriverKeyName', r.text), ('DriverDescription', r.text), ('HasConfiguration', r.boolean),
            ('Configuration', configuration), ('NodeName', r.text)])

    def hub_node():
        return r.record([('Hub', hub), ('Device', device)])

    return r.record([
        ('NodeCount', r.long), ('Nodes', lambda: r.array(link)),
        ('Data', lambda: r.record([
            ('HostControllerCount', r.long), ('HostControllers', lambda: r.array(controller)),
            ('RootHubCount', r.long), ('RootHubs', lambda: r.array(hub)),
            ('HubCount', r.long), ('Hubs', lambda: r.array(hub_node)),
            ('PortCount', r.long), ('Ports', lambda: r.array(port)),
            ('DeviceCount', r.long), ('Devices', lambda: r.array(device))]))])


def main(path):
    data = open(path, 'rb').read()
    stored, = struct.unpack_from('<I', data, len(data) - 4)
    version, text_length = struct.unpack_from('<ii', data, 3)
    reader = Reader(data, 11 + text_length, len(data) - 4)
    result = {
        'signature': data[:3].decode('ascii'),
        'version': version,
        'computer': data[11:11 + text_length].decode('cp1252'),
        'checksum_ok': zlib.crc32(data[:-4]) == stored,
        'list': node_list(reader),
    }
    result['unread'] = reader.end - reader.pos
    json.dump(result, sys.stdout)


if __name__ == '__main__':
    main(sys.argv[1])
