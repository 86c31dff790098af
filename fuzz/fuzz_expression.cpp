// Feeds the text between a parameter's brackets to the expression evaluator.
#include "FuzzSupport.h"
#include "script/mdlExp.h"

namespace {

// Variables whose names start with "n" are four-byte numbers, with "o" longer
// ones, with "t" texts; the others do not exist.
class FuzzResolver : public mdlExp::Resolver {
public:
    mdlExp::Value GetVariantValue(QByteArrayView name, int32_t kind) const override
    {
        if (name.startsWith('n'))
            return kind == 0 ? mdlExp::Value{mdlExp::Value::Kind::Number, double(name.size()), {}}
                             : mdlExp::Value{mdlExp::Value::Kind::Text, 0, name.toByteArray()};
        if (name.startsWith('o'))
            return kind == 0 ? mdlExp::Value{mdlExp::Value::Kind::Overflow, 0, {}}
                             : mdlExp::Value{mdlExp::Value::Kind::Text, 0, name.toByteArray()};
        if (name.startsWith('t'))
            return {mdlExp::Value::Kind::Text, 0, name.toByteArray()};
        return {};
    }
    bool ValidateName(QByteArrayView name) const override
    {
        for (const char c : name)
            if (!(c >= 'a' && c <= 'z') && !(c >= '0' && c <= '9') && c != '_' && c != '.')
                return false;
        return true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray expression = fuzz::Bytes(data, size);
    int32_t errorCode = -1;
    int32_t errorPosition = -1;
    const mdlExp::Value value = mdlExp::Evaluate(expression, FuzzResolver(), errorCode, errorPosition);
    // An error names a place in the text and leaves no value; success names none.
    if (errorCode != 0) {
        fuzz::Require(value.kind == mdlExp::Value::Kind::Empty);
        fuzz::Require(errorPosition >= 1 && errorPosition <= expression.size() + 1);
    } else {
        fuzz::Require(errorPosition == 0);
    }
    return 0;
}
