#include "EmulatorCommandModel.h"

#include "PrintoutView.h"
#include "platform/WindowUnits.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>

EmulatorCommandModel::EmulatorCommandModel(QObject* parent)
    : QAbstractTableModel(parent),
      m_list(std::make_shared<ProgressList>())
{
}

void EmulatorCommandModel::SetList(std::shared_ptr<ProgressList> list)
{
    beginResetModel();
    m_list = list ? std::move(list) : std::make_shared<ProgressList>();
    m_shownDropped = m_list->Dropped();
    m_shownTotal = m_list->Total();
    m_lead = m_shownDropped > 0;
    endResetModel();
}

// Only the rows that changed are announced: the selection and the scroll
// position of the rows that stay are kept.
void EmulatorCommandModel::Publish()
{
    const qsizetype dropped = m_list->Dropped();
    const qsizetype total = m_list->Total();
    if (dropped == m_shownDropped && total == m_shownTotal)
        return;
    const qsizetype droppedBefore = m_shownDropped;
    const qsizetype gone = std::min(dropped, m_shownTotal) - m_shownDropped;
    if (gone > 0) {
        const int first = LeadingRows();
        beginRemoveRows(QModelIndex(), first, int(first + gone - 1));
        m_shownDropped += gone;
        endRemoveRows();
    }
    // Items that came and went between two calls never had rows.
    if (dropped > m_shownTotal) {
        m_shownDropped = dropped;
        m_shownTotal = dropped;
    }
    if (m_shownDropped > 0 && !m_lead) {
        beginInsertRows(QModelIndex(), 0, 0);
        m_lead = true;
        endInsertRows();
    } else if (m_shownDropped != droppedBefore) {
        emit dataChanged(index(0, 0), index(0, ColumnCount - 1));
    }
    if (total > m_shownTotal) {
        const int first = rowCount();
        beginInsertRows(QModelIndex(), first, int(first + (total - m_shownTotal) - 1));
        m_shownTotal = total;
        endInsertRows();
    }
}

void EmulatorCommandModel::ItemsChanged()
{
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

qsizetype EmulatorCommandModel::PositionOf(int row) const
{
    if (row < LeadingRows() || row >= rowCount())
        return -1;
    const qsizetype position = m_shownDropped + (row - LeadingRows()) - m_list->Dropped();
    return position >= 0 && position < m_list->size() ? position : -1;
}

int EmulatorCommandModel::RowOf(qsizetype position) const
{
    if (position < 0 || position >= m_list->size())
        return -1;
    const qsizetype row = m_list->Dropped() + position - m_shownDropped + LeadingRows();
    return row >= LeadingRows() && row < rowCount() ? int(row) : -1;
}

std::shared_ptr<clsProgressItem> EmulatorCommandModel::ItemAt(int row) const { return m_list->value(PositionOf(row)); }

int EmulatorCommandModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(LeadingRows() + m_shownTotal - m_shownDropped);
}

int EmulatorCommandModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant EmulatorCommandModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ForegroundRole))
        return {};
    if (index.row() < LeadingRows()) {
        if (role != Qt::DisplayRole || index.column() != DescriptionColumn)
            return {};
        return QStringLiteral("The first %1 commands of this page are no longer listed; the newest %2 are.")
            .arg(m_shownDropped)
            .arg(m_list->Capacity());
    }
    const std::shared_ptr<clsProgressItem> item = ItemAt(index.row());
    if (!item)
        return {};
    if (role == Qt::ForegroundRole) {
        const int32_t colour = PrintoutView::RowColor(item->BufferNumber);
        return colour == -1 ? QVariant() : QVariant(platform::ColorFromStored(colour, QGuiApplication::palette()));
    }
    switch (index.column()) {
    case StartColumn:
        return PrintoutView::StartText(*item);
    case EndColumn:
        return PrintoutView::EndText(*item);
    case CommandColumn:
        return item->Command;
    default:
        return item->Progress;
    }
}

QVariant EmulatorCommandModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case StartColumn:
        return QStringLiteral("Start ");
    case EndColumn:
        return QStringLiteral("End");
    case CommandColumn:
        return QStringLiteral("Command");
    case DescriptionColumn:
        return QStringLiteral("Description");
    default:
        return {};
    }
}
