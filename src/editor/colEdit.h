#pragma once
// The open editor windows, in the order they were opened.

#include <QByteArray>
#include <QList>
#include <QString>

// An open script document as the rest of the program sees it.
class clsEditDocument {
public:
    struct Attachment {
        QString Name;
        QByteArray UncompressedData;
    };

    virtual ~clsEditDocument() = default;
    virtual QString DisplayName() const = 0;
    virtual QString Text() const = 0;
    virtual bool Changed() const = 0;
    virtual QList<Attachment> StoredFiles() const = 0;
};

class colEdit {
public:
    int Count() const { return int(m_items.size()); }
    // 1-based, as callers count windows.
    clsEditDocument* Item(int index) const { return m_items.at(index - 1); }
    void Add(clsEditDocument* document) { m_items.append(document); }
    void Remove(clsEditDocument* document) { m_items.removeOne(document); }

    auto begin() const { return m_items.cbegin(); }
    auto end() const { return m_items.cend(); }

private:
    QList<clsEditDocument*> m_items;
};
