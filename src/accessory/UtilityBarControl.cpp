#include "accessory/UtilityBarControl.h"

#include <QHBoxLayout>
#include <QImage>
#include <QPixmap>
#include <QToolButton>

#include <algorithm>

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
    addWidget(row);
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
    m_row->addWidget(button);
    m_entries.append({button, 0});
}

void UtilityBarControl::RemoveButton(int16_t index)
{
    const Entry entry = m_entries.takeAt(index - 1);
    m_row->removeWidget(entry.button);
    entry.button->hide();
    entry.button->deleteLater();
}

void UtilityBarControl::SetButtonPicture(int16_t index, const QVariant& picture)
{
    const QImage image = picture.value<QImage>();
    At(index).button->setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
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
