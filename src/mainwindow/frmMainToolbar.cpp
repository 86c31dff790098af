// The toolbar's printer width button and the pictures of every button, drawn
// for the program and built into it.

#include "frmMain.h"

#include "core/clsGlobalObjects.h"
#include "platform/MessageBox.h"
#include "printer/PrinterEvents.h"

#include <QAction>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>

#include <iterator>

namespace {

// The picture of each button, by the button's key.
const struct {
    const char* key;
    const char* picture;
} kPictures[] = {
    {"Transmit", "transmit"},
    {"Save", "save"},
    {"Undo", "undo"},
    {"Redo", "redo"},
    {"Ports", "ports"},
    {"Width", "width"},
    {"OpenWorkspace", "openworkspace"},
    {"SaveWorkspace", "saveworkspace"},
    {"Upload", "upload"},
    {"Detect", "detect"},
};

QString PicturePath(const char* picture) { return QStringLiteral(":/icons/%1.png").arg(QLatin1String(picture)); }

// Every picture, read twice at most; empty when one of them cannot be read.
QList<QPixmap> LoadPictures()
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        QList<QPixmap> pictures;
        for (const auto& entry : kPictures) {
            const QPixmap picture(PicturePath(entry.picture));
            if (picture.isNull())
                break;
            pictures.append(picture);
        }
        if (pictures.size() == int(std::size(kPictures)))
            return pictures;
    }
    return {};
}

} // namespace

void frmMain::CompleteToolbar()
{
    auto* width = new QAction(QStringLiteral("Width"), this);
    width->setObjectName(QStringLiteral("Width"));
    // The emulator keeps a paper of its own, which this width does not change.
    width->setToolTip(QStringLiteral("Select the paper width of the printer profile, for scripts and test slips. The "
                                     "emulator's paper is set on the Emulator page of Tools > Options."));
    connect(width, &QAction::triggered, this, [this] {
        AskPrinterWidth();
        RefreshComStatus();
    });
    // Beside the port button: the two say where and on what the printout goes.
    QAction* afterPorts = nullptr;
    const QList<QAction*> buttons = tbrToolbar->actions();
    for (qsizetype i = 0; i < buttons.size(); ++i)
        if (const QWidget* shown = tbrToolbar->widgetForAction(buttons[i]);
            shown && shown->objectName() == QLatin1String("Ports"))
            afterPorts = buttons.value(i + 1);
    tbrToolbar->insertAction(afterPorts, width);
    // A profile without widths lists one empty option.
    const auto offerWidths = [this, width] { width->setEnabled(!CurrentWidthOptions().join(QString()).isEmpty()); };
    offerWidths();
    connect(Globals()->objPrinterEvents.get(), &PrinterEvents::CurrentPrinterChanged, width, offerWidths);

    const QList<QPixmap> pictures = LoadPictures();
    if (pictures.isEmpty()) {
        platform::MsgBox(QStringLiteral("Quorvel failed to load the icons of the application's main window. Quorvel "
                                        "will try to work around this error, but you will not be able to see the "
                                        "icons on toolbars."));
        tbrToolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return;
    }
    for (QAction* button : tbrToolbar->actions()) {
        QWidget* shown = tbrToolbar->widgetForAction(button);
        const QString key = button->objectName().isEmpty() && shown ? shown->objectName() : button->objectName();
        for (qsizetype i = 0; i < pictures.size(); ++i) {
            if (key != QLatin1String(kPictures[i].key))
                continue;
            if (auto* tool = qobject_cast<QToolButton*>(shown); tool && button->objectName().isEmpty())
                tool->setIcon(pictures[i]);
            else
                button->setIcon(pictures[i]);
        }
    }
}
