#pragma once
// The Logs page: the communication log's mode, record format and options.

#include "options/OptionsPage.h"

class OptionsLogsPage final : public OptionsPage {
    Q_OBJECT
public:
    explicit OptionsLogsPage(OptionsContext& context, QWidget* parent = nullptr);

    void Fill() override;
};
