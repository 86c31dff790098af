#include "GeneralUtilities.h"

#include "RaisedError.h"
#include "mdlError.h"
#include "platform/FilePaths.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace mdlGeneral {
namespace {
RaisedError Failure(int32_t number, const char* description)
{
    return RaisedError(number, QStringLiteral("mdlGeneral"), QString::fromLatin1(description));
}

RaisedError Overflow() { return Failure(RuntimeError::Overflow, "Overflow"); }

RaisedError InvalidArgument()
{
    return Failure(RuntimeError::InvalidProcedureCall, "Invalid procedure call or argument");
}

template <typename Integer> bool Fits(double value)
{
    // Also false for NaN.
    return value >= std::numeric_limits<Integer>::min() && value <= std::numeric_limits<Integer>::max();
}

QString ThreeDecimals(double number)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(number, 'f', 3);
}

bool IsBitNumber(int32_t bit) { return bit >= 0 && bit <= 31; }

// Any other kind gives the empty name, which matches at the front of the header.
QString TagName(int32_t tagKind)
{
    static const char* const kTagNames[] = {"tagFILETYPE", "tagFWVERSION", "tagMODEL",
                                            "tagTARGET",   "tagVERSION",   "tagARTICLE"};
    return tagKind >= 0 && tagKind < static_cast<int32_t>(std::size(kTagNames))
               ? QString::fromLatin1(kTagNames[tagKind])
               : QString();
}
} // namespace

double LeadingNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral(R"(^\s*[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?)"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured().toDouble() : 0.0;
}

QString CountText(qint64 count) { return QLocale().toString(count); }

QString RemoveSpaces(const QString& text) { return QString(text).remove(QLatin1Char(' ')); }

bool IsValueInRange(const QString& value, int32_t minimum, int32_t maximum)
{
    const double number = LeadingNumber(value);
    return number >= minimum && number <= maximum;
}

float Timer() { return static_cast<float>(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f; }

QString GetTransferSpeedText(float startTime, int32_t byteCount, float timerNow)
{
    return TransferSpeedText(timerNow - startTime, byteCount);
}

QString TransferSpeedText(double seconds, double byteCount)
{
    const double rate = byteCount / (seconds == 0.0 ? 1.0 : seconds);
    const QString text = ThreeDecimals(seconds) + QStringLiteral(" seconds. (");
    if (rate < 1024)
        return text + ThreeDecimals(rate) + QStringLiteral(" bytes\\sec)");
    if (rate <= 1048576)
        return text + ThreeDecimals(rate / 1024) + QStringLiteral(" kb\\sec)");
    return text + ThreeDecimals(rate / 1048576) + QStringLiteral(" mb\\sec)");
}

double BinToDec(const QString& digits)
{
    double sum = 0.0;
    double weight = 1.0;
    for (auto digit = digits.crbegin(); digit != digits.crend(); ++digit, weight *= 2)
        if (*digit == QLatin1Char('1'))
            sum += weight;
    return sum;
}

QString DecToBin(double value, uint8_t digitCount)
{
    if (value >= 0x1p63)
        return QString();
    try {
        const double whole = std::nearbyint(value);
        if (!Fits<int32_t>(whole) || digitCount < 1 || digitCount > 31)
            throw Overflow();
        const auto bits = static_cast<uint32_t>(static_cast<int32_t>(whole));
        QString text;
        for (int bit = digitCount - 1; bit >= 0; --bit)
            text += QLatin1Char((bits >> bit & 1U) != 0 ? '1' : '0');
        return text;
    } catch (...) {
        mdlError::ReportCurrentException(QStringLiteral("Main:DecToBin"));
        return QString();
    }
}

QStringList ParseStream(const QString& text, const QString& delimiter, int32_t partLimit)
{
    try {
        if (partLimit < -1)
            throw InvalidArgument();
        QStringList parts;
        if (text.isEmpty() || partLimit == 0)
            return parts;
        qsizetype from = 0;
        while (parts.size() + 1 != partLimit) {
            // An empty delimiter cuts nothing.
            const qsizetype at = delimiter.isEmpty() ? -1 : text.indexOf(delimiter, from);
            if (at < 0)
                break;
            parts.append(text.mid(from, at - from));
            from = at + delimiter.size();
        }
        parts.append(text.mid(from));
        return parts;
    } catch (...) {
        mdlError::ReportCurrentException(QStringLiteral("General:ParseStream"));
        return QStringList();
    }
}

QStringList PromoteToFront(QStringList list, const QString& item, qsizetype maxCount)
{
    list.removeAll(item);
    list.prepend(item);
    if (list.size() > maxCount)
        list.resize(std::max<qsizetype>(maxCount, 0));
    return list;
}

int32_t InStrReverse(const QString& text, const QString& searched, int32_t start)
{
    qsizetype from = start;
    if (start < 1 || start > text.size())
        from = text.size() + 1 - searched.size();
    if (from < 1)
        return 1;
    const qsizetype front = text.lastIndexOf(searched, from - 1);
    return front > 0 ? static_cast<int32_t>(front) : 1;
}

int16_t DivideByRatio(int32_t a, int32_t b, int32_t c)
{
    const double result = std::nearbyint(a / (static_cast<double>(b) / c));
    if (!Fits<int16_t>(result))
        throw Overflow();
    return static_cast<int16_t>(result);
}

int32_t MinLong(int32_t a, int32_t b) { return std::min(a, b); }

int32_t MaxLong(int32_t a, int32_t b) { return std::max(a, b); }

int32_t Power2(int32_t bit)
{
    try {
        if (!IsBitNumber(bit))
            throw InvalidArgument();
        return static_cast<int32_t>(uint32_t{1} << bit);
    } catch (...) {
        mdlError::ReportCurrentException(QStringLiteral("General:Power2"));
        return 0;
    }
}

bool IsBitSet(int32_t value, int32_t bit) { return (value & Power2(bit)) != 0; }

int32_t SetBit(int32_t value, int32_t bit) { return value | Power2(bit); }

int32_t ClearBit(int32_t value, int32_t bit) { return value & ~Power2(bit); }

int32_t ShiftLeftLong(int32_t value, int32_t count)
{
    return IsBitNumber(count) ? static_cast<int32_t>(static_cast<uint32_t>(value) << count) : 0;
}

int32_t ShiftRightLong(int32_t value, int32_t count) { return IsBitNumber(count) ? value >> count : 0; }

int32_t UnsignedAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

QString GetOSVersionText() { return QSysInfo::kernelVersion(); }

QString WindowsName() { return QSysInfo::prettyProductName(); }

QStringList GetFileList(const QString& pattern)
{
    const QFileInfo where(platform::SystemPath(pattern));
    QStringList names = QDir(where.path()).entryList({where.fileName()}, QDir::Files, QDir::Unsorted);
    if (names.isEmpty())
        names.append(QString());
    return names;
}

std::optional<QString> strGetTagData(const QString& header, int32_t tagKind)
{
    const QString tag = TagName(tagKind);
    const qsizetype at = header.indexOf(tag);
    if (at < 0)
        return std::nullopt;
    // The character after the tag name, normally "=", is skipped unread.
    const qsizetype start = at + tag.size() + 1;
    const qsizetype end = header.indexOf(QLatin1Char(';'), start);
    if (end < 0)
        return std::nullopt;
    return header.mid(start, end - start);
}

} // namespace mdlGeneral
