#pragma once
// A kiosk printer's block of one-byte parameters as the calibration tools read
// it, the rows of it they list, and the commands that set and store them.

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

class CalibrationParameters {
public:
    // Fewer parameters than this: the firmware cannot be assisted in a calibration.
    static constexpr int32_t kMinimumCount = 63;

    // The copy from a parameter enquiry reply (two length bytes, high first,
    // then the parameters); none when the reply holds fewer than kMinimumCount.
    static std::optional<CalibrationParameters> FromReply(const QByteArray& reply);
    // The length the reply's first two bytes declare; none when it is shorter.
    static std::optional<int32_t> DeclaredLength(const QByteArray& reply);

    int32_t Count() const { return int32_t(m_values.size()); }
    // Parameter n (1 to Count()); 0 for any other number.
    uint8_t Value(int32_t number) const;
    void SetValue(int32_t number, uint8_t value);

private:
    // Parameter n at index n - 1.
    QByteArray m_values;
};

struct CalibrationParameterRow {
    int32_t number;
    QString name;
};

namespace CalibrationParameterList {

// The rows shown, in list order; the three sensor rows only for printers that have them.
QList<CalibrationParameterRow> Rows(bool sensorParameters);
// The listed parameters whose values differ between the two copies.
QList<int32_t> Changed(const CalibrationParameters& before, const CalibrationParameters& after, bool sensorParameters);

} // namespace CalibrationParameterList

namespace CalibrationCommands {

inline const QByteArray kParameterEnquiry("\x1b\x05\x50\x00", 4);
inline const QByteArray kStoreToFlash("\x1b\x26\x04", 3);
// Sets one parameter; not stored until kStoreToFlash.
QByteArray SetParameter(uint8_t number, uint8_t value);

} // namespace CalibrationCommands
