#pragma once
// Starts a program under test with every allocation above a size refused, as
// in a process whose address space is nearly used up: through the preloaded
// FailingAllocations shim, or, in a sanitized build, whose allocator takes the
// shim's place, through the address sanitizer's own limit.

#include <QProcessEnvironment>
#include <QString>

namespace qvtest {

// mebibytes: the size from which an allocation fails (beyond which, under the
// sanitizer). shim: the path of the
// FailingAllocations library.
inline void RefuseAllocationsFrom(QProcessEnvironment& environment, int mebibytes, const QString& shim)
{
#ifdef QV_SANITIZED_BUILD
    (void)shim;
    const QString given = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       (given.isEmpty() ? QString() : given + QLatin1Char(':')) +
                           QStringLiteral("allocator_may_return_null=1:max_allocation_size_mb=%1").arg(mebibytes));
#else
    environment.insert(QStringLiteral("LD_PRELOAD"), shim);
    environment.insert(QStringLiteral("QV_REFUSED_FROM"), QString::number(qint64(mebibytes) << 20));
#endif
}

} // namespace qvtest
