#include "editor/KeptText.h"

#include <algorithm>
#include <bit>

void KeptText::Assign(QStringView text)
{
    m_pieces.clear();
    for (qsizetype at = 0; at < text.size(); at += kPiece)
        m_pieces.push_back(text.sliced(at, std::min(kPiece, text.size() - at)).toString());
    m_size = text.size();
    m_copied += text.size();
    BuildIndex();
}

QString KeptText::Mid(int32_t from, int32_t length) const
{
    const qsizetype start = std::clamp<qsizetype>(from, 0, m_size);
    const qsizetype count = std::clamp<qsizetype>(length, 0, m_size - start);
    if (count == 0)
        return {};
    QString text;
    text.reserve(count);
    Place at = Locate(start);
    for (; text.size() < count; ++at.piece, at.within = 0) {
        const QString& piece = m_pieces[size_t(at.piece)];
        const qsizetype taken = std::min(piece.size() - at.within, count - text.size());
        text += QStringView(piece).sliced(at.within, taken);
    }
    m_copied += count;
    return text;
}

void KeptText::Replace(int32_t from, int32_t length, QStringView with)
{
    const qsizetype start = std::clamp<qsizetype>(from, 0, m_size);
    const qsizetype removed = std::clamp<qsizetype>(length, 0, m_size - start);
    if (removed == 0 && with.isEmpty())
        return;
    if (m_pieces.empty()) {
        m_size = with.size();
        m_copied += with.size();
        Splice(0, -1, with.toString());
        return;
    }
    const Place first = Locate(start);
    const Place last = Locate(start + removed);
    m_size += with.size() - removed;
    // Most changes (a key, a short paste) stay within one piece: only its tail moves.
    if (first.piece == last.piece) {
        QString& piece = m_pieces[size_t(first.piece)];
        const qsizetype grown = piece.size() - removed + with.size();
        if (grown > 0 && grown <= 2 * kPiece) {
            m_copied += piece.size() - last.within + with.size();
            piece.replace(first.within, removed, with.data(), with.size());
            AddToIndex(first.piece, with.size() - removed);
            return;
        }
    }
    const QString& lastPiece = m_pieces[size_t(last.piece)];
    QString region;
    region.reserve(first.within + with.size() + lastPiece.size() - last.within);
    region += QStringView(m_pieces[size_t(first.piece)]).first(first.within);
    region += with;
    region += QStringView(lastPiece).sliced(last.within);
    m_copied += region.size();
    Splice(first.piece, last.piece, std::move(region));
}

KeptText::Place KeptText::Locate(qsizetype offset) const
{
    // The pieces that end before the offset, found by descending the index.
    const qsizetype count = qsizetype(m_pieces.size());
    qsizetype before = 0;
    qsizetype rest = offset;
    for (qsizetype step = count > 0 ? std::bit_floor(size_t(count)) : 0; step > 0; step /= 2) {
        if (before + step <= count && m_index[size_t(before + step)] < rest) {
            before += step;
            rest -= m_index[size_t(before)];
        }
    }
    return {before, rest};
}

void KeptText::Splice(qsizetype first, qsizetype last, QString region)
{
    // A short region joins the piece after it, so that deletions leave no trail of small pieces.
    if (region.size() < kPiece && last + 1 < qsizetype(m_pieces.size()) &&
        region.size() + m_pieces[size_t(last + 1)].size() <= 2 * kPiece) {
        ++last;
        region += m_pieces[size_t(last)];
        m_copied += m_pieces[size_t(last)].size();
    }
    std::vector<QString> pieces;
    if (region.size() > 2 * kPiece) {
        for (qsizetype at = 0; at < region.size(); at += kPiece)
            pieces.push_back(region.sliced(at, std::min(kPiece, region.size() - at)));
        m_copied += region.size();
    } else if (!region.isEmpty()) {
        pieces.push_back(std::move(region));
    }
    const auto begin = m_pieces.begin() + first;
    if (qsizetype(pieces.size()) == last - first + 1) {
        for (qsizetype i = 0; i < qsizetype(pieces.size()); ++i) {
            AddToIndex(first + i, pieces[size_t(i)].size() - m_pieces[size_t(first + i)].size());
            m_pieces[size_t(first + i)] = std::move(pieces[size_t(i)]);
        }
        return;
    }
    // Pieces come and go seldom (once in every piece's worth of typing): the index is built anew.
    const auto end = m_pieces.erase(begin, begin + (last - first + 1));
    m_pieces.insert(end, std::make_move_iterator(pieces.begin()), std::make_move_iterator(pieces.end()));
    BuildIndex();
}

void KeptText::BuildIndex()
{
    const size_t count = m_pieces.size();
    m_index.assign(count + 1, 0);
    for (size_t i = 1; i <= count; ++i) {
        m_index[i] += m_pieces[i - 1].size();
        if (const size_t parent = i + (i & (~i + 1)); parent <= count)
            m_index[parent] += m_index[i];
    }
}

void KeptText::AddToIndex(qsizetype piece, qsizetype delta)
{
    for (size_t i = size_t(piece) + 1; i < m_index.size(); i += i & (~i + 1))
        m_index[i] += delta;
}
