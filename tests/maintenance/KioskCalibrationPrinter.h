#pragma once
// A kiosk printer on a serial line whose enquiries get their scripted replies in turn.

#include "support/ScriptedPrinters.h"

using KioskCalibrationPrinter = qvtest::ScriptedPtyPrinter;
