#pragma once
// A button of the utility bar whose script runs when it is clicked; it keeps
// the button's picture, caption and place in step with the script's pragma data.

#include "accessory/clsREOObject.h"

#include <QMetaObject>
#include <QVariant>

class clsREOUtilibarObject final : public clsREOObject {
public:
    ~clsREOUtilibarObject() override;

    void DELETE() override;
    void BeforeMirgrate() override;
    void AfterMirgrate() override;
    void Create() override;
    void SetPragmaData(clsPragmaData* data) override;
    UtilityBar* ControlObject() const override { return m_bar; }
    void SetControlObject(UtilityBar* bar) override { m_bar = bar; }
    bool UsesIcons() const override { return true; }
    QString GetVerb(int32_t index) const override;

private:
    void objPragmaDataObject_DataChange(int32_t key, const QVariant& value);
    int16_t ButtonIndex() const;

    UtilityBar* m_bar = nullptr;
    QMetaObject::Connection m_listening;
    int16_t m_migratingIndex = 0;
};
