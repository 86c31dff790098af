#pragma once
// How deep the thread is in event deliveries: how many events are being
// delivered one inside another, and to what object the innermost one went.
// Code that runs straight down from where it began stays at one depth; what
// a wait's event pumping reaches (a menu item, a timer, another window's
// button) runs deeper.

#include <QObject>

namespace platform {

// 0 outside every delivery, and wherever the application object does not count.
int EventDepth();
// The object the innermost event being delivered went to; null at depth 0. It
// lives at least as long as the handler of its event.
const QObject* EventReceiver();

// One delivery, counted for as long as it lives.
class EventDelivery final {
public:
    explicit EventDelivery(const QObject* receiver);
    ~EventDelivery();
    EventDelivery(const EventDelivery&) = delete;
    EventDelivery& operator=(const EventDelivery&) = delete;

private:
    friend const QObject* EventReceiver();
    const QObject* m_receiver;
    EventDelivery* m_outer;
};

// The application object of QApplication or QCoreApplication kind that counts
// every event it delivers.
template <typename Base> class DepthCountingApplication final : public Base {
public:
    using Base::Base;

    bool notify(QObject* receiver, QEvent* event) override
    {
        const EventDelivery delivery(receiver);
        return Base::notify(receiver, event);
    }
};

} // namespace platform
