#pragma once
// The expression evaluator: computes the text of a bracketed script parameter
// into a number, a text or a truth value.

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

namespace mdlExp {

// One value of an expression.
struct Value {
    enum class Kind : uint8_t {
        Empty,    // no value: a failed evaluation, or a variable that does not exist
        Number,   // a double
        Integer,  // a 32-bit signed result of \, Mod, And, Or, Xor, Not, << or >>
        Truth,    // True or False; number holds -1 or 0
        Text,     // bytes of code page 1252
        Overflow, // a variable of more than four bytes read as a number
    };
    Kind kind = Kind::Empty;
    double number = 0;
    QByteArray text;
};

// What the evaluator reads variables through: the variable store of the
// running pass.
class Resolver {
public:
    virtual ~Resolver() = default;
    // The named variable read as a number (kind 0: Number, or Overflow for more
    // than four bytes) or as a text (kind 1: Text); Empty when it does not exist.
    virtual Value GetVariantValue(QByteArrayView name, int32_t kind) const = 0;
    // Whether every character of the name may stand in a variable name.
    virtual bool ValidateName(QByteArrayView name) const = 0;
};

// Evaluates the text between a parameter's brackets. ErrorCode receives 0 or a
// script error code; after an error the value is Empty and ErrorPosition holds
// the 1-based position in the text of what failed (the bracket's offset plus
// it is the script offset), else 0.
Value Evaluate(QByteArrayView expression, const Resolver& resolver, int32_t& ErrorCode, int32_t& ErrorPosition);

} // namespace mdlExp
