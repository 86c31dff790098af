#pragma once
// The 16 by 16 pictures of the USB report tree, by image key (I1 to I7, cI4).

#include <QHash>
#include <QIcon>
#include <QString>

QHash<QString, QIcon> UsbReportIcons();
