#pragma once
// The geometry and mouse behaviour of the document tab strip: the tab order,
// tab widths, squeezing, scrolling, the three strip buttons, clicks and the
// dragging of tabs. Coordinates are pixels of the strip, whose top row is 0.

#include <QList>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <functional>

class MDITabStrip {
public:
    // An opaque, non-zero identity of a document window.
    using WindowId = quintptr;

    static constexpr int TabHeight = 24;
    static constexpr int ButtonSize = 16;
    static constexpr int RepeatInterval = 150;

    enum Button : int { NoButton = 0, ScrollLeftButton = 1, ScrollRightButton = 2, CloseButton = 3 };
    enum MouseButton : int { LeftMouse = 1, RightMouse = 2, MiddleMouse = 4 };

    // What a mouse action asks of the strip's owner, in this order: bring a
    // window to the front, then raise an event.
    struct Reaction {
        enum Event { None, TabClick, TabBarClick, CloseWindow, NonClientDblClick };
        WindowId activate = 0;
        Event event = None;
        int button = 0;
        WindowId window = 0;
    };
    // The active document differs from the one of the previous layout.
    struct WindowChange {
        bool due = false;
        WindowId hWnd = 0;
        WindowId PrevhWnd = 0;
    };
    // Width of a tab's caption in its font (bold when active); 0 for an empty caption.
    using CaptionWidth = std::function<int(WindowId window, bool active)>;

    bool AllowScroll() const { return m_allowScroll; }
    void setAllowScroll(bool allow) { m_allowScroll = allow; }
    int ScrollOffset() const { return m_scrollOffset; }

    // Windows that have tabs, in tab order.
    const QList<WindowId>& Tabs() const { return m_tabs; }
    int TabCount() const { return int(m_tabs.size()); }
    // New windows get their tab at the end, closed ones lose theirs; the rest keep their order.
    void RefreshWindowList(const QList<WindowId>& windows);
    // 1-based position of the window's tab, or -1.
    int IndexByHwnd(WindowId window) const;
    // The window of a 1-based position; 0 outside the tabs.
    WindowId TabWindow(int position) const;
    // The neighbours of the active window's tab, without wrapping; 0 for none.
    WindowId NextWindow(WindowId active) const;
    WindowId PrevWindow(WindowId active) const;

    // Lays the tabs out across a strip of the given width for the active
    // window, keeps the active tab in view when it changed, and clamps the scrolling.
    WindowChange Layout(int width, WindowId active, const CaptionWidth& captionWidth);
    WindowId LastActiveWindow() const { return m_lastActive; }
    // Where the tab row and its buttons are drawn.
    QRect StripRect() const;
    // A tab's rectangle in content coordinates (not shifted by scrolling), 1-based.
    QRect TabRect(int position) const { return m_rects.at(position - 1); }
    // Tabs end here; the buttons follow.
    int VisibleLimit() const;
    bool Squeezed() const { return m_squeezed; }
    QRect ButtonArea() const;
    QRect ButtonRect(Button button) const;
    bool ButtonEnabled(Button button) const;
    Button HotButton() const { return m_hotButton; }
    Button PressedButton() const { return m_pressedButton; }

    // One step is about a strip width, keeping roughly one tab of overlap.
    int ScrollStep() const;
    void ScrollLeft();
    void ScrollRight();
    // The row never ends before the buttons while it is longer than the strip.
    void ClampScroll();

    // Hit tests on a point of the strip.
    int TabIndexAtCursor(QPoint point) const;
    Button ButtonHitTest(QPoint point) const;
    bool IsOverEmptyArea(QPoint point) const;
    void MoveTab(int from, int to);

    // Mouse input. Each answers whether the strip needs repainting or what to do.
    bool MouseMove(QPoint point);
    Reaction MousePress(QPoint point, MouseButton button);
    Reaction MouseRelease(QPoint point, MouseButton button);
    Reaction DoubleClick(QPoint point);
    bool MouseLeave();
    // True while a held scroll button repeats.
    bool Repeating() const { return m_repeating; }
    // A repeat of the held scroll button; true when it scrolled.
    bool RepeatTick();
    int DragIndex() const { return m_dragIndex; }

    // The exclusive right and bottom edges of a rectangle, as the strip measures.
    static int RightOf(const QRect& r) { return r.x() + r.width(); }
    static int BottomOf(const QRect& r) { return r.y() + r.height(); }

    // Blends two resolved colours (RGB numbers, red in the low byte); weight 0 to 255 of the first.
    static int32_t BlendColor(int32_t colour1, int32_t colour2, int weight);

private:
    bool DragTo(QPoint point);

    QList<WindowId> m_tabs;
    QList<QRect> m_rects;
    int m_width = 0;
    bool m_allowScroll = true;
    bool m_squeezed = false;
    int m_scrollOffset = 0;
    WindowId m_lastActive = 0;
    Button m_hotButton = NoButton;
    Button m_pressedButton = NoButton;
    bool m_repeating = false;
    int m_dragIndex = 0;
    bool m_dragPending = false;
    int m_dragStartX = 0;
};
