#pragma once
// The printer data explainer: runs the script text selected in an editor and,
// for printers of the PVS series, replaces it with script text that yields the
// same bytes and names every part of a compressed graphic line in comments.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

class clsPrinter;

// The editor selection the explainer reads and replaces.
class ExplainSelection {
public:
    virtual ~ExplainSelection() = default;
    virtual QString SelText() const = 0;
    // The selection's start in the whole text.
    virtual int32_t SelStart() const = 0;
    virtual void Select(int32_t start, int32_t length) = 0;
    virtual void ReplaceSelection(const QString& text) = 0;
};

class clsExplain {
public:
    // The family code of the printers whose data the explainer knows.
    static constexpr int32_t kPVSFamily = 11;

    void Explain(ExplainSelection& editor, clsPrinter* printer);

    // The annotated script text of bytes that hold a compressed graphic line;
    // none for bytes that do not.
    static std::optional<QString> ExplainBytes(const QByteArray& bytes);
};
