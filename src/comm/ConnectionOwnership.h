#pragma once
// Which work owns the printer connection, and whether the code running now is
// that work's own. A work claims the connection at the event-delivery depth
// its code runs at and keeps writing from there; whatever its waits reach by
// pumping events (a menu item, another window, a timer) runs deeper and is
// someone else's, unless it was delivered to the window the work opened for
// itself.

#include <QObject>
#include <QString>

#include <cstdint>
#include <vector>

class ConnectionOwnership final {
public:
    // The connection for as long as it lives, when it could be taken.
    class Claim final {
    public:
        // Taken when nobody owns the connection or its owner's own code claims
        // it again. window: the work's own window, whose events count as the
        // work's; it outlives the claim.
        Claim(ConnectionOwnership& ownership, const QString& description, const QObject* window = nullptr);
        ~Claim();
        Claim(const Claim&) = delete;
        Claim& operator=(const Claim&) = delete;

        bool Held() const { return m_held; }

    private:
        ConnectionOwnership& m_ownership;
        uint64_t m_id;
        bool m_held;
    };

    // The connection's own events (the time limit of a write) act for the
    // work that owns it while this lives.
    class OwnersTurn final {
    public:
        explicit OwnersTurn(ConnectionOwnership& ownership);
        ~OwnersTurn();
        OwnersTurn(const OwnersTurn&) = delete;
        OwnersTurn& operator=(const OwnersTurn&) = delete;

    private:
        ConnectionOwnership& m_ownership;
        uint64_t m_id;
    };

    bool Owned() const { return !m_claims.empty(); }
    // Empty when the code running now may use the connection; otherwise the
    // owner's sentence ("A job is running on TCP/IP:127.0.0.1:9100.").
    QString Refusal() const;

private:
    struct Entry {
        uint64_t id;
        int depth;
        QString description;
        const QObject* window;
    };
    uint64_t Add(const QString& description, const QObject* window);
    void Remove(uint64_t id);

    std::vector<Entry> m_claims;
    uint64_t m_nextId = 1;
};
