#include "script/commands/SoundCommands.h"

#include "comm/clsCommuncation.h"
#include "platform/BoundedWait.h"
#include "script/HandlerSupport.h"
#include "script/ScriptErrors.h"
#include "script/clsScriptCommandServices.h"
#include "sound/ScriptSound.h"

#include <cmath>

namespace script::commands {
namespace {

constexpr int32_t kMysteryTune = 100;
constexpr int32_t kShockedTune = 102;
constexpr int32_t kFirstSuccessTune = 200;
constexpr int32_t kFirstFailureTune = 300;
constexpr double kLastSuccess = 8;
constexpr double kLastFailure = 2;
constexpr double kDefaultVolume = 85;
constexpr double kMaxVolume = 100;
constexpr double kNormalTempo = 100;
constexpr double kMaxTempo = 1000;
constexpr int32_t kProgressIntervalMs = 20;

int32_t PlayTune(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status, int32_t tune)
{
    if (!Services.CheckNoParms(record, Status))
        return Status;
    Services.Sound().PlayBuiltInTune(tune);
    return 0;
}

// SUCCESS and FAILURE: the tune numbered from the first by the optional parameter.
int32_t PlayNumberedTune(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status, int32_t first,
                         double last)
{
    if (!Services.CheckParmCount(1, 2, record, Status))
        return Status;
    double n = 0;
    if (record.ElementCount > 1 && (n = NumberParm(Services, record, 1, 0, last, Status), Status != 0))
        return Status;
    Services.Sound().PlayBuiltInTune(first + int32_t(std::nearbyint(n)));
    return 0;
}

// The optional value of a SOUND sub-command, within its bounds.
double SoundValue(clsScriptCommandServices& Services, const ParsedCommand& record, double fallback, double max,
                  int32_t& Status)
{
    return record.ElementCount > 2 ? NumberParm(Services, record, 2, 0, max, Status) : fallback;
}

using PlayData = bool (sound::ScriptSound::*)(const QByteArray&);

int32_t PlaySoundData(clsScriptCommandServices& Services, const ParsedCommand& record, int32_t& Status, PlayData play)
{
    // A missing value reads as an empty bare word, which holds no data.
    if (record.ElementCount < 3)
        return ErrorAt(Services, record.Elements[1], ErrWrongParameterType);
    const QByteArray bytes = BytesParm(Services, record, 2, Status);
    if (Status != 0)
        return Status;
    return (Services.Sound().*play)(bytes) ? 0 : ErrMalformedParameter;
}

// Until the tune last started has played to its end, stops, or the user cancels.
int32_t WaitForTune(clsScriptCommandServices& Services)
{
    sound::ScriptSound& sound = Services.Sound();
    clsCommuncation* connection = Services.Connection();
    bool cancelled = false;
    platform::BoundedWait wait(platform::BoundedWait::NoLimit);
    wait.WakeEvery(kProgressIntervalMs);
    wait.Until([&] {
        if (!sound.MidiPlaying())
            return true;
        cancelled = (connection && connection->CancelPrint()) || Services.HostCancels();
        if (cancelled)
            return true;
        const auto percent = std::lround(sound.MidiPercentDone());
        Services.ShowCounter(
            QStringLiteral("Waiting: %1% complete").arg(percent == 0 ? QString() : QString::number(percent)));
        return false;
    });
    return cancelled ? ErrCanceled : 0;
}

} // namespace

int32_t ExecMystery(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    return PlayTune(Services, record, Status, kMysteryTune);
}

int32_t ExecShocked(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    return PlayTune(Services, record, Status, kShockedTune);
}

int32_t ExecSuccess(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    return PlayNumberedTune(Services, record, Status, kFirstSuccessTune, kLastSuccess);
}

int32_t ExecFailure(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    return PlayNumberedTune(Services, record, Status, kFirstFailureTune, kLastFailure);
}

int32_t ExecSound(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    sound::ScriptSound& sound = Services.Sound();
    sound.InitSound();
    if (!Services.CheckParmCount(2, 3, record, Status) || !Services.CheckParmKind(2, ElementKind::Word, record, Status))
        return Status;
    const ScriptElement& word = record.Elements[1];
    const QString subCommand = Services.GetScriptTextUpper(word.Start, word.Length);
    if (subCommand == QLatin1String("PLAYMID"))
        return PlaySoundData(Services, record, Status, &sound::ScriptSound::PlayMidiData);
    if (subCommand == QLatin1String("PLAYWAV"))
        return PlaySoundData(Services, record, Status, &sound::ScriptSound::PlayWaveData);
    if (subCommand == QLatin1String("STOPMID"))
        sound.StopMidi();
    else if (subCommand == QLatin1String("CLEARMID"))
        sound.ClearMidi();
    else if (subCommand == QLatin1String("WAITMID"))
        return WaitForTune(Services);
    else if (subCommand == QLatin1String("STOPWAV"))
        sound.StopWave();
    else if (subCommand == QLatin1String("CLEARWAV"))
        sound.ClearWave();
    else if (subCommand == QLatin1String("VOLMID") || subCommand == QLatin1String("VOLWAV")) {
        const double volume = SoundValue(Services, record, kDefaultVolume, kMaxVolume, Status);
        if (Status != 0)
            return Status;
        const auto whole = int32_t(std::nearbyint(volume));
        if (subCommand == QLatin1String("VOLMID"))
            sound.SetMidiVolume(whole);
        else
            sound.SetWaveVolume(whole);
    } else if (subCommand == QLatin1String("TEMPO")) {
        const double tempo = SoundValue(Services, record, kNormalTempo, kMaxTempo, Status);
        if (Status != 0)
            return Status;
        sound.SetMidiTempo(float(tempo));
    }
    return 0;
}

} // namespace script::commands
