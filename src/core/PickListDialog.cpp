#include "core/PickListDialog.h"

#include "core/PickFromList.h"

#include <QApplication>
#include <QInputDialog>

namespace mdlGeneral {

void InstallPickListDialog()
{
    SetPickListHandler([](const PickListRequest& request) -> int32_t {
        QStringList shown;
        for (const QString& item : request.Items)
            shown.append(item + request.Suffix);
        bool chosen = false;
        const int current =
            request.PreselectedIndex >= 0 && request.PreselectedIndex < shown.size() ? request.PreselectedIndex : 0;
        const QString item = QInputDialog::getItem(QApplication::activeWindow(), request.Caption, request.Prompt, shown,
                                                   current, false, &chosen);
        return chosen ? int32_t(shown.indexOf(item)) : -1;
    });
}

} // namespace mdlGeneral
