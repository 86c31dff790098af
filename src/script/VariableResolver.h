#pragma once
// Lets the expression evaluator read the variables of the running pass.

#include "script/clsVaraibles.h"
#include "script/mdlExp.h"

class VariableResolver final : public mdlExp::Resolver {
public:
    explicit VariableResolver(const clsVaraibles& store) : m_store(store) {}

    mdlExp::Value GetVariantValue(QByteArrayView name, int32_t kind) const override;
    bool ValidateName(QByteArrayView name) const override;

private:
    const clsVaraibles& m_store;
};
