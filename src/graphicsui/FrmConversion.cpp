#include "graphicsui/FrmConversion.h"

#include "comm/clsCommuncation.h"
#include "core/mdlError.h"
#include "documents/DocumentResources.h"
#include "editor/frmEdit.h"
#include "graphicsui/ConversionSession.h"
#include "graphicsui/FrmConversionOptions.h"
#include "platform/MessageBox.h"

#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

QScrollBar* PictureScrollBar(Qt::Orientation orientation, QWidget* parent)
{
    auto* bar = new QScrollBar(orientation, parent);
    bar->setEnabled(false);
    bar->setSingleStep(8);
    return bar;
}

} // namespace

FrmConversion::FrmConversion(ConversionSession& session, Host host, QWidget* parent)
    : ExchangeDialog(*host.io, parent, WorkKind::GraphicsSend),
      Toolbar1(new QToolBar(this)),
      Picture1(new QWidget(this)),
      Image1(new QLabel(Picture1)),
      HScroll1(PictureScrollBar(Qt::Horizontal, this)),
      VScroll1(PictureScrollBar(Qt::Vertical, this)),
      stbStatus(new QStatusBar(this)),
      m_session(session),
      m_host(std::move(host)),
      m_menuBar(new QMenuBar(this))
{
    setWindowTitle(QStringLiteral("Graphics Conversion"));
    setModal(true);
    resize(640, 480);
    Picture1->setAutoFillBackground(true);
    Picture1->setBackgroundRole(QPalette::Dark);
    Picture1->setMinimumSize(64, 64);
    Image1->setGeometry(0, 0, 0, 0);
    const QString texts[] = {QStringLiteral("No File Loaded.  "), QStringLiteral("Export as logotype."), QString()};
    for (size_t i = 0; i < stbPanels.size(); ++i) {
        stbPanels[i] = new QLabel(texts[i], stbStatus);
        stbStatus->addWidget(stbPanels[i], i == 2 ? 1 : 0);
    }
    stbStatus->setSizeGripEnabled(false);

    BuildMenus();
    BuildToolbar();
    auto* view = new QGridLayout;
    view->setSpacing(0);
    view->addWidget(Picture1, 0, 0);
    view->addWidget(VScroll1, 0, 1);
    view->addWidget(HScroll1, 1, 0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(m_menuBar);
    for (QMenu* menu : {mnuFile, mnuFormat, mnuTools})
        m_menuBar->addMenu(menu);
    layout->addWidget(Toolbar1);
    layout->addLayout(view, 1);
    layout->addWidget(stbStatus);
    connect(HScroll1, &QScrollBar::valueChanged, this, [this](int value) { Image1->move(-value, Image1->y()); });
    connect(VScroll1, &QScrollBar::valueChanged, this, [this](int value) { Image1->move(Image1->x(), -value); });

    m_session.Load();
    m_session.ShowOptions = [this] {
        FrmConversionOptions options(m_session.Options, m_session.SelectedOption == ConversionSession::Logotype, this);
        options.exec();
    };
    // The window is modal: the editor windows cannot come or go while it is open.
    mnuInsertInScript->setEnabled(m_host.openEditWindows > 0);
    mnuInsertAsResource->setEnabled(m_host.openEditWindows > 0);
}

FrmConversion::~FrmConversion()
{
    m_session.ShowOptions = nullptr;
    m_session.Unload();
}

void FrmConversion::OnTriggered(QAction* action, const QString& location, std::function<void()> command)
{
    connect(action, &QAction::triggered, this,
            [location, command = std::move(command)] { mdlError::Trapped(location, command); });
}

void FrmConversion::BuildMenus()
{
    const QString toolbar = QStringLiteral("Conversion:Toolbar1.ButtonClick");
    const QString file = QStringLiteral("Conversion:mnuFile.Click");
    mnuFile = new QMenu(QStringLiteral("&File"), this);
    OnTriggered(mnuFile->addAction(QStringLiteral("&Open Image...")), toolbar, [this] { OpenImage(); });
    OnTriggered(mnuFile->addAction(QStringLiteral("E&xport to file...")), toolbar, [this] { m_session.Export(); });
    mnuFile->addSeparator();
    OnTriggered(mnuFile->addAction(QStringLiteral("&Upload to Printer")), toolbar, [this] { UploadToPrinter(); });
    mnuInsertInScript = mnuFile->addAction(QStringLiteral("&Insert in Script"));
    OnTriggered(mnuInsertInScript, file, [this] { Insert(false); });
    mnuInsertAsResource = mnuFile->addAction(QStringLiteral("&Insert as Resource"));
    OnTriggered(mnuInsertAsResource, file, [this] { Insert(true); });
    mnuFile->addSeparator();
    connect(mnuFile->addAction(QStringLiteral("&Exit")), &QAction::triggered, this, &QWidget::close);

    const QString format = QStringLiteral("Conversion:FormatIndex.Click");
    mnuFormat = new QMenu(QStringLiteral("&Format"), this);
    FormatIndex = new QActionGroup(this);
    for (const ConversionSession::OutputKind& kind : ConversionSession::Kinds()) {
        QAction* item = mnuFormat->addAction(kind.menuCaption);
        item->setCheckable(true);
        item->setChecked(kind.code == ConversionSession::Logotype);
        FormatIndex->addAction(item);
        OnTriggered(item, format, [this, code = kind.code] { ChooseKind(code); });
    }
    mnuFormat->addSeparator();
    OnTriggered(mnuFormat->addAction(QStringLiteral("Conversion &Options...")), format, [this] { ShowOptions(); });

    const QString tools = QStringLiteral("Conversion:toolisIndex.Click");
    mnuTools = new QMenu(QStringLiteral("&Tools"), this);
    OnTriggered(mnuTools->addAction(QStringLiteral("&Erase All Logotypes...")), tools,
                [this] { Send(&ConversionSession::EraseAllLogotypes); });
    OnTriggered(mnuTools->addAction(QStringLiteral("&Print Logotypes")), tools,
                [this] { Send(&ConversionSession::PrintLogotypes); });
}

void FrmConversion::BuildToolbar()
{
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    const QString location = QStringLiteral("Conversion:Toolbar1.ButtonClick");
    const auto button = [&](const QString& caption, const QString& key, const QString& tip, QStyle::StandardPixmap icon,
                            std::function<void()> command) {
        QAction* action = Toolbar1->addAction(style()->standardIcon(icon), caption);
        action->setObjectName(key);
        action->setToolTip(tip);
        OnTriggered(action, location, std::move(command));
    };
    button(QStringLiteral("Open"), QStringLiteral("Open"), QStringLiteral("Open"), QStyle::SP_DialogOpenButton,
           [this] { OpenImage(); });
    button(QStringLiteral("Export"), QStringLiteral("Export"), QStringLiteral("Save"), QStyle::SP_DialogSaveButton,
           [this] { m_session.Export(); });
    button(QStringLiteral("Upload"), QStringLiteral("Upload"), QStringLiteral("Print"), QStyle::SP_ArrowUp,
           [this] { UploadToPrinter(); });
    button(QStringLiteral("Options"), QStringLiteral("Options"), QString(), QStyle::SP_FileDialogDetailedView,
           [this] { ShowOptions(); });
    Toolbar1->addSeparator();
    button(QStringLiteral("Port"), QStringLiteral("Transmit"), QStringLiteral("Transmit Port"), QStyle::SP_DriveNetIcon,
           [this] { m_host.popupTransmitPorts(QCursor::pos()); });
}

void FrmConversion::ChooseKind(int32_t code)
{
    m_session.SelectedOption = code;
    UpdateInfo();
}

void FrmConversion::ShowOptions()
{
    m_session.ShowOptions();
    m_session.bolOptionsSet = true;
}

void FrmConversion::UpdateInfo()
{
    stbPanels[0]->setText(QStringLiteral("Please wait..."));
    stbPanels[1]->setText(ConversionSession::Kind(m_session.SelectedOption).kindText);
    stbStatus->repaint();
    const ConversionSession::StatusTexts texts = m_session.UpdateInfo();
    stbPanels[0]->setText(texts.progress);
    stbPanels[1]->setText(texts.kind);
    if (!texts.picture.isEmpty())
        stbPanels[2]->setText(texts.picture);
}

void FrmConversion::OpenImage()
{
    if (!m_session.Open())
        return;
    const QPixmap picture(m_session.FileName());
    Image1->setPixmap(picture);
    Image1->setGeometry(0, 0, picture.width(), picture.height());
    UpdateInfo();
    LayoutPicture();
    setWindowTitle(QStringLiteral("Graphics Conversion - ") + m_session.FileName());
}

void FrmConversion::UploadToPrinter()
{
    Send([this](clsCommuncation& io) {
        const QString kept = stbPanels[0]->text();
        stbPanels[0]->setText(QStringLiteral("Uploading..."));
        stbStatus->repaint();
        m_session.Upload(io);
        stbPanels[0]->setText(kept);
    });
}

void FrmConversion::Send(const std::function<void(clsCommuncation&)>& send)
{
    Exchange([&] { send(*m_host.io); });
}

void FrmConversion::SetControlsEnabled(bool enabled)
{
    Toolbar1->setEnabled(enabled);
    m_menuBar->setEnabled(enabled);
}

void FrmConversion::Insert(bool asResource)
{
    if (!m_session.RequireFile())
        return;
    frmEdit* editor = m_host.activeEditor ? m_host.activeEditor() : nullptr;
    if (!editor) {
        platform::MsgBox(QStringLiteral("You must have an edit window selected to be able to insert."));
        return;
    }
    std::optional<QString> text;
    if (asResource) {
        DocumentResources resources = editor->Resources();
        text = m_session.ResourceReference(resources);
    } else {
        text = m_session.ScriptText();
    }
    if (text)
        editor->ReplaceSelection(*text);
}

void FrmConversion::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    LayoutPicture();
}

void FrmConversion::LayoutPicture()
{
    const QSize picture = Image1->size();
    const QSize view = Picture1->size();
    const auto fit = [](QScrollBar* bar, int excess) {
        bar->setEnabled(excess > 0);
        bar->setRange(0, std::max(excess, 0));
    };
    fit(HScroll1, picture.width() - view.width());
    fit(VScroll1, picture.height() - view.height());
    Image1->move(-HScroll1->value(), -VScroll1->value());
}
