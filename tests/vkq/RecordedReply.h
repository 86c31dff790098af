#pragma once
// A setting list as a label printer sends it for "allcv": sections, settings
// with and without choices, a numeric range, blanks around values, and the
// closing empty value.

#include <QByteArray>

inline QByteArray RecordedAllcv()
{
    return QByteArrayLiteral("comm.\r\n"
                             "comm.baud : 9600 , Choices: 9600,19200,38400,57600,115200\r\n"
                             "comm.parity : N , Choices: N,E,O\r\n"
                             "comm.halt : 0 , Choices: 0-1\r\n"
                             "device.\r\n"
                             "device.friendly_name :   KIOSK 1   \r\n"
                             "device.languages : line_print , Choices: line_print,hybrid_xml\r\n"
                             "device.reset : \r\n"
                             "device.uptime : 0 days 01 hours\r\n"
                             "media.\r\n"
                             "media.sense.\r\n"
                             "media.sense.mode : bar , Choices: bar,gap\r\n"
                             "media.sense.offset : -5 , Choices: -120-120\r\n"
                             "media.darkness : 12.0 , Choices: 0.0-30.0\r\n"
                             "\"\"");
}
