#pragma once
// The descriptions of the kiosk printer families: the model the built-in
// emulator emulates, and one model of each other family with the tools it has.

#include "QuorvelPrinters.h"

QList<ShippedPrinterDescription> KioskFamilyDescriptions();

// The parameter profile of the emulated printer's parameter table: every
// implemented parameter of N1 to N60, the ones a dump enquiry answers.
QString KioskParameterProfile(const QString& printerNumber, const QString& name);
