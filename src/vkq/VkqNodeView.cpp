#include "VkqNodeView.h"

VkqNodeView VkqNodeView::OfLine(const QString& line)
{
    static const QString separator = QStringLiteral(" : ");
    static const QString choicesMark = QStringLiteral(" , ");
    VkqNodeView view;
    view.fullLine = line;
    const qsizetype at = line.indexOf(separator);
    view.name = at < 0 ? line : line.left(at);
    const QString rest = at < 0 ? QString() : line.mid(at + separator.size());
    const qsizetype choicesAt = rest.indexOf(choicesMark);
    if (choicesAt < 0) {
        view.options = {QStringLiteral("No options provided")};
        view.selected = 0;
        view.value = rest;
        return view;
    }
    const QString value = rest.left(choicesAt);
    QString choices = rest.mid(choicesAt + choicesMark.size());
    const qsizetype colon = choices.indexOf(QStringLiteral(": "));
    if (colon >= 0)
        choices = choices.mid(colon + 2);
    const qsizetype dash = choices.indexOf(QLatin1Char('-'));
    if (dash >= 0) {
        view.options = {QStringLiteral("Numeric Values: ") + choices.replace(dash, 1, QStringLiteral(" to "))};
        view.selected = 0;
        view.value = value;
        return view;
    }
    for (const QString& piece : choices.split(QLatin1Char(',')))
        view.options.append(piece.trimmed());
    view.optionsEnabled = true;
    view.selected = int(view.options.indexOf(value));
    if (view.selected >= 0)
        view.value = value;
    return view;
}
