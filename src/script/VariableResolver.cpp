#include "script/VariableResolver.h"

#include "platform/CodePage1252.h"

mdlExp::Value VariableResolver::GetVariantValue(QByteArrayView name, int32_t kind) const
{
    const clsVaraibles::VariantValue found = m_store.GetVariantValue(platform::FromCp1252(name.toByteArray()), kind);
    mdlExp::Value value;
    switch (found.Type) {
    case clsVaraibles::VariantValue::Null:
        break;
    case clsVaraibles::VariantValue::Overflow:
        value.kind = mdlExp::Value::Kind::Overflow;
        break;
    case clsVaraibles::VariantValue::Number:
        value.kind = mdlExp::Value::Kind::Number;
        value.number = found.NumberValue;
        break;
    case clsVaraibles::VariantValue::Text:
        value.kind = mdlExp::Value::Kind::Text;
        value.text = platform::ToCp1252(found.TextValue);
        break;
    }
    return value;
}

bool VariableResolver::ValidateName(QByteArrayView name) const
{
    return clsVaraibles::ValidateName(platform::FromCp1252(name.toByteArray()));
}
