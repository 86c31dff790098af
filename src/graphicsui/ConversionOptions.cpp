#include "graphicsui/ConversionOptions.h"

#include "core/clsGlobalObjects.h"
#include "platform/MessageBox.h"
#include "printer/LeadingNumber.h"
#include "script/ScriptErrors.h"
#include "script/clsScriptProcessor.h"

#include <cmath>

namespace {

constexpr qsizetype kMaxLogoName = 13;
constexpr double kMaxLogoNumber = 15;

} // namespace

QString ScriptTextBytes::ErrorText() const { return script::ErrorString(error); }

namespace ConversionOptionChecks {

ScriptTextBytes RunScriptText(const QString& text)
{
    ScriptTextBytes run;
    if (text.isEmpty())
        return run;
    clsScriptProcessor interpreter;
    int32_t length = 0;
    int32_t loops = 1;
    clsPrinter* printer = Globals() ? Globals()->objCurrentPrinter.get() : nullptr;
    run.bytes = interpreter.SimpleIn(text, printer, run.error, length, loops, 0);
    if (run.error != 0) {
        run.bytes.clear();
        run.location = interpreter.LastErrorLocation();
        run.length = interpreter.LastErrorLength();
    } else {
        run.bytes.truncate(length);
    }
    return run;
}

std::optional<uint8_t> ReadLogoNumber(const QString& text)
{
    const double value = printer::LeadingValue(text);
    if (!(value >= 0 && value <= kMaxLogoNumber))
        return std::nullopt;
    // The default rounding mode takes a half to the even neighbour.
    return uint8_t(std::nearbyint(value));
}

bool StoreLogotypeOptions(const QString& number, const QString& name, ConversionOptions& options)
{
    const std::optional<uint8_t> value = ReadLogoNumber(number);
    if (!value) {
        platform::MsgBox(
            QStringLiteral("The logotype number must be in the range of 0 to 15. Please check the value."));
        return false;
    }
    options.LogoNumber = *value;
    if (name.size() > kMaxLogoName) {
        platform::MsgBox(
            QStringLiteral("The logotype name may be at most 13 characters long. Please check the setting."));
        return false;
    }
    options.LogoName = name;
    return true;
}

bool StoreGraphicsOptions(const QString& header, const QString& footer, ConversionOptions& options,
                          int32_t& failedField, ScriptTextBytes& run)
{
    const QString texts[] = {header, footer};
    const QString places[] = {QStringLiteral(" in the header at "), QStringLiteral(" in the footer at ")};
    for (int32_t field = 0; field < 2; ++field) {
        run = RunScriptText(texts[field]);
        if (run.error != 0) {
            failedField = field;
            platform::MsgBox(run.ErrorText() + places[field] + QString::number(run.location) + QLatin1Char('.'),
                             platform::MsgButtons::OK, platform::MsgIcon::None,
                             QStringLiteral("Quorvel Script Runtime Error"));
            return false;
        }
    }
    options.header = header;
    options.footer = footer;
    return true;
}

} // namespace ConversionOptionChecks
