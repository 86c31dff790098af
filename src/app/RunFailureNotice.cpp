#include "RunFailureNotice.h"

#include <QStringList>

namespace {
const QString kBetween = QStringLiteral("\n\n");
}

void RunFailureNotice::Add(const QString& said)
{
    QString kept = said.left(kMaxChars);
    if (kept.size() < said.size() && kept.back().isHighSurrogate())
        kept.chop(1);
    m_chars += kept.size() + (m_said.empty() ? 0 : kBetween.size());
    m_said.push_back(std::move(kept));
    while (m_chars > kMaxChars) {
        m_chars -= m_said.front().size() + kBetween.size();
        m_said.pop_front();
    }
}

QString RunFailureNotice::Text() const { return QStringList(m_said.begin(), m_said.end()).join(kBetween); }
