#include "ParameterDefaults.h"

#include "ParameterWire.h"
#include "comm/clsCommuncation.h"

ParameterDefaults::Outcome ParameterDefaults::FromSet(int32_t number, qsizetype setIndex, bool report)
{
    const QList<SetDefinition>& sets = m_session.Profile().Sets;
    if (setIndex < 0 || setIndex >= sets.size() || !ParameterSession::IsParameter(number))
        return {};
    const SetDefinition& set = sets[setIndex];
    if (!set.Used[size_t(number)])
        return {{{QStringLiteral("There is no default for parameter %1 in the set \"%2\".")
                      .arg(number)
                      .arg(set.Description),
                  StatusColour::Yellow}},
                false};
    m_session.Values()[size_t(number)] = set.Value[size_t(number)];
    Outcome outcome{{}, true};
    if (report)
        outcome.Reports.append(
            {QStringLiteral("Parameter %1 set to Quorvel default.").arg(number), StatusColour::Green});
    return outcome;
}

ParameterDefaults::Outcome ParameterDefaults::SetToDefault(int32_t number, qsizetype setIndex)
{
    return FromSet(number, setIndex, false);
}

ParameterDefaults::Outcome ParameterDefaults::MenuItem(Item item, int32_t number, qsizetype setIndex)
{
    if (item == SetOne)
        return FromSet(number, setIndex, true);
    if (!ParameterSession::IsParameter(number))
        return {};
    const bool factory = item == FactoryOne || item == FactoryAll;
    const bool one = item == FactoryOne || item == CustomerOne;
    const auto kind = factory ? ParameterWire::DefaultKind::Factory : ParameterWire::DefaultKind::Customer;
    const QByteArray command = one ? ParameterWire::OneDefault(kind, number) : ParameterWire::AllDefaults(kind);
    if (m_session.Connection().WriteDataByt(command, int32_t(command.size()), false, false) != 0)
        return {};
    Outcome outcome{{}, true};
    if (one) {
        const ParameterReader::OneOutcome read = m_reader.RetrieveOne(number);
        if (read.Report)
            outcome.Reports.append(*read.Report);
        if (read.Report && read.Report->Colour == StatusColour::Green)
            outcome.Reports.append({QStringLiteral("Parameter %1 set to %2 default.")
                                        .arg(number)
                                        .arg(factory ? QStringLiteral("factory") : QStringLiteral("customer")),
                                    StatusColour::Keep});
    } else if (m_reader.RetrieveAllValues().Success) {
        outcome.Reports.append({factory ? QStringLiteral("All parameters were set to factory defaults.")
                                        : QStringLiteral("All parameters were set to customer defaults."),
                                StatusColour::Keep});
    }
    return outcome;
}
