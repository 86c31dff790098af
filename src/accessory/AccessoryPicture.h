#pragma once
// Turns the bytes of a bitmap or icon file into the picture a utility-bar
// button shows.

#include <QByteArray>
#include <QVariant>

// A QImage; a null value when the bytes hold no picture.
QVariant AccessoryPicture(const QByteArray& bytes);
