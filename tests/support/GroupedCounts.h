#pragma once
// For its lifetime counts are written as in US English ("3,000"), for checks
// that read the program's counts whatever the machine's locale.

#include <QLocale>

namespace qvtest {

class GroupedCounts {
public:
    GroupedCounts() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~GroupedCounts() { QLocale::setDefault(m_saved); }
    GroupedCounts(const GroupedCounts&) = delete;
    GroupedCounts& operator=(const GroupedCounts&) = delete;

private:
    const QLocale m_saved;
};

} // namespace qvtest
