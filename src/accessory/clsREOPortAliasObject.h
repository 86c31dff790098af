#pragma once
// A script that stands for a transmit port; it always runs silently.

#include "accessory/clsREOObject.h"

class clsREOPortAliasObject final : public clsREOObject {
public:
    void DELETE() override {}
    void BeforeMirgrate() override {}
    void AfterMirgrate() override {}
    void Create() override {}
    // Forces and locks the Silent key, so the script cannot turn it off.
    void SetPragmaData(clsPragmaData* data) override;
    UtilityBar* ControlObject() const override { return nullptr; }
    void SetControlObject(UtilityBar*) override {}
    bool UsesIcons() const override { return false; }
    QString GetVerb(int32_t index) const override;
};
