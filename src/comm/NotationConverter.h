#pragma once
// Script notation text expanded into the bytes it stands for, as the data logger
// needs it for its file names and markers; the owner of the connection hands one
// in. Status receives the script error code (0 = success); the bytes are empty
// after an error.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

using NotationConverter = std::function<QByteArray(const QString& text, int32_t& status)>;
