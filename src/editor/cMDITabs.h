#pragma once
// The tab strip above the document area: one tab per open document window,
// the active one raised and bold, with scroll and close buttons; clicks,
// dragging and the wheel switch, reorder and close documents.

#include "editor/MDITabStrip.h"

#include <QFont>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QMdiArea;

class cMDITabs final : public QWidget {
    Q_OBJECT
public:
    explicit cMDITabs(QWidget* parent = nullptr);
    ~cMDITabs() override;

    // Fonts of the inactive and the active captions; copies go in and out.
    QFont Font() const { return m_font; }
    void SetFont(const QFont& font) { m_font = font; }
    QFont SelectedFont() const { return m_selectedFont; }
    void SetSelectedFont(const QFont& font) { m_selectedFont = font; }
    bool AllowScroll() const { return m_strip.AllowScroll(); }
    void setAllowScroll(bool allow);
    bool ShowTabs() const { return m_showTabs; }
    void setShowTabs(bool show);

    // Follows the documents of the area; detached first from any other.
    void Attach(QMdiArea* area);
    void Detach();
    // Reads the windows again, lays the tabs out and repaints.
    void ForceRefresh();

    void ScrollLeft();
    void ScrollRight();
    // True when the program is active and the point (strip coordinates) lies on the strip.
    bool TabProcessCheck(QPoint point) const;
    // The neighbouring document of the active one; nothing at either end.
    void NextWindow();
    void PrevWindow();
    // 1-based position of the window's tab, or -1.
    int IndexByHwnd(QMdiSubWindow* window) const;
    void ChangeToHwnd(QMdiSubWindow* window);
    // Activates the document of a 1-based tab position; nothing outside the tabs.
    void ChangeToButton(int position);
    // Drawing of the document area off and on again (repainted when on).
    void SetClientDraw(bool on);

    const MDITabStrip& Strip() const { return m_strip; }
    QSize sizeHint() const override;

signals:
    void CloseWindow(QMdiSubWindow* hWnd);
    void WindowChanged(QMdiSubWindow* hWnd, QMdiSubWindow* PrevhWnd);
    void TabClick(int iButton, QMdiSubWindow* hWnd, int screenX, int screenY);
    void TabBarClick(int iButton, int screenX, int screenY);
    void NonClientDblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    static MDITabStrip::WindowId IdOf(QMdiSubWindow* window);
    QMdiSubWindow* WindowOf(MDITabStrip::WindowId id) const;
    QMdiSubWindow* ActiveChild() const;
    void ActivateChild(QMdiSubWindow* window);
    void Relayout();
    void React(const MDITabStrip::Reaction& reaction, QPoint point);
    void RepeatTimer_Tick();
    void UpdateRepeatTimer();
    void DrawTab(QPainter& painter, int position, bool active) const;
    void DrawButton(QPainter& painter, MDITabStrip::Button button) const;

    QPointer<QMdiArea> m_area;
    MDITabStrip m_strip;
    QFont m_font;
    QFont m_selectedFont;
    bool m_showTabs = true;
    QTimer m_tmr;
};
