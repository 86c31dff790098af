#pragma once
// The notation converter of a connection's data logger: an interpreter of its
// own, so that the logger's expansions never touch the state of a running script.

#include "comm/NotationConverter.h"

NotationConverter InterpreterNotation();
