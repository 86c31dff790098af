#include "RetainedPrintouts.h"

#include <algorithm>

RetainedPrintouts::RetainedPrintouts(int32_t capacity, qsizetype byteBudget)
    : m_capacity(std::max(capacity, 1)),
      m_byteBudget(byteBudget)
{
}

bool RetainedPrintouts::Full() const
{
    if (Count() > m_capacity)
        return true;
    qsizetype bytes = 0;
    for (const auto& printout : m_printouts)
        bytes += printout->Bytes();
    return Count() > 1 && bytes > m_byteBudget;
}

void RetainedPrintouts::Resize(int32_t capacity)
{
    m_capacity = std::max(capacity, 1);
    while (Full())
        m_printouts.pop_front();
}

void RetainedPrintouts::File(std::shared_ptr<clsPrintout> printout)
{
    m_printouts.push_back(std::move(printout));
    Resize(m_capacity);
}

std::shared_ptr<clsPrintout> RetainedPrintouts::AtListIndex(int index) const
{
    return index >= 0 && index < Count() ? m_printouts[size_t(index)] : nullptr;
}

QStringList RetainedPrintouts::Names() const
{
    QStringList names;
    for (const auto& printout : m_printouts)
        names.append(printout->ListName());
    return names;
}
