#pragma once
// The main window's utility bar: one tool button per utility-bar script,
// keyed by its window's GUID, with a picture, a caption and an order value.

#include "accessory/UtilityBar.h"

#include <QToolBar>

class QHBoxLayout;
class QToolButton;

class UtilityBarControl final : public QToolBar, public UtilityBar {
    Q_OBJECT
public:
    explicit UtilityBarControl(QWidget* parent = nullptr);

    int16_t IndexOfKey(const QString& key) const override;
    void AddButton(const QString& key, const QString& caption) override;
    void RemoveButton(int16_t index) override;
    void SetButtonPicture(int16_t index, const QVariant& picture) override;
    QString ButtonKey(int16_t index) const override;
    void SetButtonKey(int16_t index, const QString& key) override;
    QString ButtonCaption(int16_t index) const override;
    void SetButtonCaption(int16_t index, const QString& caption) override;
    void SetButtonOrder(int16_t index, int32_t order) override;
    void Rearrange() override;
    int16_t ButtonCount() const override;
    void Resize() override;

    // The button at a 1-based index.
    QToolButton* Button(int16_t index) const;
    // The row of buttons as one item of the bar: disabled, no button can be clicked.
    QAction* ButtonRow() const { return m_rowItem; }

signals:
    // A button was clicked; key is its key.
    void ButtonClick(const QString& key);
    // A button was dragged onto another; the keys of both.
    void ButtonMoved(const QString& key, const QString& targetKey);

protected:
    // A drag with the left button from one button onto another.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The button under a point of the row; null for none.
    QToolButton* ButtonAt(const QPoint& point) const;
    // The button the left button went down on, where, and whether it is being dragged.
    QToolButton* m_pressed = nullptr;
    QPoint m_pressPosition;
    bool m_dragging = false;

    struct Entry {
        QToolButton* button;
        int32_t order;
    };
    Entry& At(int16_t index);
    // The buttons stand in one row that the bar holds.
    QHBoxLayout* m_row;
    QAction* m_rowItem;
    QList<Entry> m_entries;
};
