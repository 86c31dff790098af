#pragma once
// The emulator window's command list as a model: one row per kept progress
// item of a list, drawn by a view that makes no object per row, and one
// leading row that counts the items the list let go. The rows follow the list
// only when asked, so that a stream of items costs the view one update per
// screen frame rather than one per item.

#include "ProgressList.h"

#include <QAbstractTableModel>

#include <memory>

class EmulatorCommandModel final : public QAbstractTableModel {
public:
    enum Column { StartColumn, EndColumn, CommandColumn, DescriptionColumn, ColumnCount };

    explicit EmulatorCommandModel(QObject* parent = nullptr);

    // Shows the list's items as they are now; later items wait for Publish.
    void SetList(std::shared_ptr<ProgressList> list);
    const ProgressList& List() const { return *m_list; }
    // Brings the rows up to the list: rows of items it let go leave, new items get rows.
    void Publish();
    // Draws every row again: areas of listed items were moved.
    void ItemsChanged();
    // Rows that count left-out items before the item rows: 0 or 1.
    int LeadingRows() const { return m_lead ? 1 : 0; }

    // The item behind a row; null for the leading row and for an item let go since the last Publish.
    std::shared_ptr<clsProgressItem> ItemAt(int row) const;
    // The list position of a row's item, or -1.
    qsizetype PositionOf(int row) const;
    // The row of the item at a list position, or -1 when it has none yet.
    int RowOf(qsizetype position) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<ProgressList> m_list;
    // What the rows show: the items from m_shownDropped up to m_shownTotal
    // (counted as the list's Dropped and Total), after the leading row.
    qsizetype m_shownDropped = 0;
    qsizetype m_shownTotal = 0;
    bool m_lead = false;
};
