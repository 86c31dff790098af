#pragma once
// The import-only format processor for printer description files: the user
// picks one test slip, and its printer bytes become script text.

#include "documents/SaveLoadProcessor.h"

struct TestSlipEntry;

class clsQPDSaveLoad final : public SaveLoadProcessor {
public:
    void Register(int32_t bit, clsSaveLoadCollection& collection) override;
    [[nodiscard]] int32_t ImportFile(SaveLoadForm& frmEditForm) override;

private:
    // The slip's bytes as the printer receives them; empty with bolFailed set
    // when the stored form does not decompress.
    static QByteArray SlipData(const TestSlipEntry& slip, bool stored, bool& bolFailed);
};
