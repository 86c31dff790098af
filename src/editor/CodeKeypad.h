#pragma once
// The code keypad's number: entered digit by digit in decimal, hexadecimal or
// binary, kept at most 65535, converted between the notations and written as
// the byte commands inserted into a script.

#include <QString>

#include <cstdint>

class CodeKeypad {
public:
    enum Notation : int16_t { Decimal = 0, Hexadecimal = 1, Binary = 2 };
    static constexpr uint32_t MaxValue = 65535;

    QString Display() const { return m_display; }
    int16_t CurrentNotation() const { return m_notation; }
    // Whether the Back button is enabled.
    bool BackEnabled() const { return m_backEnabled; }
    // The value of the display in the current notation.
    uint32_t Value() const;

    // The digit buttons and letter buttons a notation enables.
    static bool DigitAllowed(int16_t notation, int digit);
    static bool LettersAllowed(int16_t notation) { return notation == Hexadecimal; }

    // A digit or letter ("A" + index) that keeps the number in range is
    // appended; one leading zero gives way to it.
    void AddDigit(int digit);
    void AddLetter(int index);
    void Back();
    void Clear();
    // Shows the number in the other notation; choosing the current one changes nothing.
    void ChangeNotation(int16_t notation);
    // A typed character as the button it names: digits, letters, Esc (Clear)
    // and Backspace (Back).
    void KeyPress(QChar character);

    // The text that goes into the script: whole byte commands, or the bare
    // number when it replaces a selection inside an existing command.
    QString InsertText(bool replacesSelection) const;

private:
    void Accept(const QString& candidate, bool inRange);

    QString m_display = QStringLiteral("0");
    int16_t m_notation = Decimal;
    bool m_backEnabled = false;
};
