#include "accessory/UtilityBarControl.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace {

// The room around pictures and captions, as the bar has always had it.
constexpr int kMargin = 15;
constexpr int kPictureSize = 16;
const char* const kKeyProperty = "utilibarKey";

} // namespace

UtilityBarControl::UtilityBarControl(QWidget* parent) : QToolBar(QStringLiteral("Utilibar"), parent)
{
    setObjectName(QStringLiteral("tbrUtilibar"));
    setIconSize(QSize(kPictureSize, kPictureSize));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    auto* row = new QWidget(this);
    m_row = new QHBoxLayout(row);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    m_rowItem = addWidget(row);
}

UtilityBarControl::Entry& UtilityBarControl::At(int16_t index) { return m_entries[index - 1]; }

QToolButton* UtilityBarControl::Button(int16_t index) const { return m_entries.at(index - 1).button; }

int16_t UtilityBarControl::IndexOfKey(const QString& key) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].button->property(kKeyProperty).toString() == key)
            return int16_t(i + 1);
    return 0;
}

void UtilityBarControl::AddButton(const QString& key, const QString& caption)
{
    auto* button = new QToolButton(m_row->parentWidget());
    button->setProperty(kKeyProperty, key);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    connect(button, &QToolButton::clicked, this,
            [this, button] { emit ButtonClick(button->property(kKeyProperty).toString()); });
    button->installEventFilter(this);
    m_row->addWidget(button);
    m_entries.append({button, 0});
}

void UtilityBarControl::RemoveButton(int16_t index)
{
    const Entry entry = m_entries.takeAt(index - 1);
    if (entry.button == m_pressed) {
        m_pressed = nullptr;
        m_dragging = false;
    }
    m_row->removeWidget(entry.button);
    entry.button->hide();
    entry.button->deleteLater();
}

void UtilityBarControl::SetButtonPicture(int16_t index, const QVariant& picture)
{
    const QImage image = picture.value<QImage>();
    At(index).button->setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
}

QString UtilityBarControl::ButtonKey(int16_t index) const
{
    return m_entries.at(index - 1).button->property(kKeyProperty).toString();
}

void UtilityBarControl::SetButtonKey(int16_t index, const QString& key)
{
    At(index).button->setProperty(kKeyProperty, key);
}

QString UtilityBarControl::ButtonCaption(int16_t index) const { return m_entries.at(index - 1).button->text(); }

void UtilityBarControl::SetButtonCaption(int16_t index, const QString& caption) { At(index).button->setText(caption); }

void UtilityBarControl::SetButtonOrder(int16_t index, int32_t order) { At(index).order = order; }

void UtilityBarControl::Rearrange()
{
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const Entry& a, const Entry& b) { return a.order < b.order; });
    for (const Entry& entry : std::as_const(m_entries))
        m_row->removeWidget(entry.button);
    for (const Entry& entry : std::as_const(m_entries))
        m_row->addWidget(entry.button);
}

int16_t UtilityBarControl::ButtonCount() const { return int16_t(m_entries.size()); }

void UtilityBarControl::Resize()
{
    const bool pictures = std::any_of(m_entries.begin(), m_entries.end(),
                                      [](const Entry& entry) { return !entry.button->icon().isNull(); });
    const bool captions = std::any_of(m_entries.begin(), m_entries.end(),
                                      [](const Entry& entry) { return !entry.button->text().isEmpty(); });
    const int picturePart = pictures ? iconSize().height() + kMargin : 0;
    const int textHeight = captions ? fontMetrics().height() : 0;
    setMinimumHeight(picturePart + textHeight + kMargin);
}

QToolButton* UtilityBarControl::ButtonAt(const QPoint& point) const
{
    QWidget* under = m_row->parentWidget()->childAt(point);
    for (const Entry& entry : m_entries)
        if (under && (entry.button == under || entry.button->isAncestorOf(under)))
            return entry.button;
    return nullptr;
}

bool UtilityBarControl::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QToolButton*>(watched);
    if (!button || (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseMove &&
                    event->type() != QEvent::MouseButtonRelease))
        return QToolBar::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint position = mouse->position().toPoint();
    if (event->type() == QEvent::MouseButtonPress) {
        if (mouse->button() == Qt::LeftButton) {
            m_pressed = button;
            m_pressPosition = position;
            m_dragging = false;
        }
        return false;
    }
    if (button != m_pressed)
        return false;
    if (event->type() == QEvent::MouseMove) {
        if (!m_dragging && (mouse->buttons() & Qt::LeftButton) &&
            (position - m_pressPosition).manhattanLength() >= QApplication::startDragDistance()) {
            // A drag is no click.
            m_dragging = true;
            button->setDown(false);
            button->setCursor(Qt::ClosedHandCursor);
        }
        return m_dragging;
    }
    if (mouse->button() != Qt::LeftButton)
        return false;
    const bool dragged = std::exchange(m_dragging, false);
    m_pressed = nullptr;
    if (!dragged)
        return false;
    button->unsetCursor();
    QToolButton* target = ButtonAt(button->mapTo(m_row->parentWidget(), position));
    if (target && target != button)
        emit ButtonMoved(button->property(kKeyProperty).toString(), target->property(kKeyProperty).toString());
    return true;
}
