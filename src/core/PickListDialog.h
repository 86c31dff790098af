#pragma once
// The pick-list window behind mdlGeneral::PickFromList, for the programs with windows.

namespace mdlGeneral {

void InstallPickListDialog();

} // namespace mdlGeneral
