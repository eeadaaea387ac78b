/*
 * Mixes the sound voices into one SDL audio device, running silently when SDL, the audio subsystem
 * or a device is missing. Each voice slot owns an SDL_AudioStream that converts its own sample
 * format to the fixed mix format: Open takes a free slot, Prepare attaches a buffer, Write queues
 * it, and Mix, called on the audio thread through Callback, pulls converted samples, applies
 * per-channel volume, sums and clamps them. The slots in m_voices are shared with that thread, so
 * every public call works on them between Lock and Unlock. Close refuses a prepared voice, and
 * Unprepare refuses one still playing.
 */
#include "platform/sdl/sdl_wave_out.h"

#include "platform/held_error_output.h"
#include "platform/sdl/sdl_library.h"

#include <algorithm>
#include <cstdio>
#include <vector>

// When startDevice is false the device stays paused after opening, so the callback does not run
// until it is unpaused elsewhere.
SdlWaveOut::SdlWaveOut(bool startDevice)
{
    // Each failure returns early with m_device still 0, so Lock and Unlock do nothing and Open
    // returns kNoWaveOut for the object's whole life.
    if (LoadSdl() == nullptr) {
        std::fprintf(stderr, "sound: SDL2 cannot be loaded (%s); playing silently\n", LoadSdlError());
        return;
    }
    // Without a sound card ALSA, under SDL, writes eight lines of its own
    // ("cannot find card") to the terminal before we say that the game
    // plays silently, and why. They are held while the card is opened, and
    // shown only when it opened after all.
    HeldErrorOutput complaints;
    if (Sdl().InitSubSystem(SDL_INIT_AUDIO) != 0) {
        // The held ALSA lines are dropped here because our own message gives the reason.
        complaints.Release(false);
        std::fprintf(stderr, "sound: no audio (%s); playing silently\n", Sdl().GetError());
        return;
    }
    // Set as soon as the subsystem is up, so the destructor quits it even when opening the device
    // fails below.
    m_audioInit = true;
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = kChannels;
    // Frames per callback; Mix sizes its scratch buffers from the length SDL asks for.
    want.samples = 1024;
    want.callback = &SdlWaveOut::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts our fixed mix format to the card's.
    m_device = Sdl().OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m_device == 0) {
        complaints.Release(false);
        std::fprintf(stderr, "sound: no audio device (%s); playing silently\n", Sdl().GetError());
        return;
    }
    complaints.Release(true);
    if (startDevice)
        Sdl().PauseAudioDevice(m_device, 0);
}

SdlWaveOut::~SdlWaveOut()
{
    // Closing first stops the callback, which reads the voice streams freed next.
    if (m_device != 0)
        Sdl().CloseAudioDevice(m_device);  // the callback no longer runs after this
    for (Voice& v : m_voices)
        if (v.stream)
            Sdl().FreeAudioStream(v.stream);
    if (m_audioInit)
        Sdl().QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlWaveOut::Lock()
{
    // With no device there is no audio thread to guard against.
    if (m_device != 0)
        Sdl().LockAudioDevice(m_device);
}
void SdlWaveOut::Unlock()
{
    if (m_device != 0)
        Sdl().UnlockAudioDevice(m_device);
}

// Returns null for an out-of-range handle or a closed slot; callers hold the lock.
SdlWaveOut::Voice* SdlWaveOut::Find(WaveOutHandle device)
{
    if (device < 0 || device >= kWaveOutDevices || !m_voices[device].open)
        return nullptr;
    return &m_voices[device];
}

WaveOutHandle SdlWaveOut::Open(const WaveOutFormat& format)
{
    if (m_device == 0)
        return kNoWaveOut;
    SDL_AudioFormat from;
    // 8-bit data is read as unsigned and 16-bit as signed little-endian, whatever the host byte
    // order.
    if (format.bitsPerSample == 8)
        from = AUDIO_U8;
    else if (format.bitsPerSample == 16)
        from = AUDIO_S16LSB;
    else
        return kNoWaveOut;
    if (format.channels < 1 || format.channels > 2 || format.samplesPerSecond == 0)
        return kNoWaveOut;
    for (int i = 0; i < kWaveOutDevices; ++i) {
        if (m_voices[i].open)
            continue;
        // Created before taking the lock; it converts this voice's rate and channels to the
        // device's mix format.
        SDL_AudioStream* stream =
            Sdl().NewAudioStream(from, static_cast<Uint8>(format.channels),
                                 static_cast<int>(format.samplesPerSecond), AUDIO_S16SYS, kChannels, kRate);
        // A stream that cannot be created ends the search instead of trying another slot.
        if (stream == nullptr)
            return kNoWaveOut;
        // Resetting the slot under the lock keeps the callback from seeing a half-filled voice.
        Lock();
        m_voices[i] = Voice{};
        m_voices[i].open = true;
        m_voices[i].stream = stream;
        Unlock();
        // The handle is the slot index, which Find checks later.
        return i;
    }
    return kNoWaveOut;
}

// Only the pointer and length are stored; Write hands those bytes to the stream. A second Prepare
// fails until Unprepare.
bool SdlWaveOut::Prepare(WaveOutHandle device, const uint8_t* data, uint32_t length)
{
    Lock();
    Voice* v = Find(device);
    bool ok = v != nullptr && !v->prepared;
    if (ok) {
        v->data = data;
        v->length = length;
        v->prepared = true;
        v->done = false;
    }
    Unlock();
    return ok;
}

bool SdlWaveOut::Write(WaveOutHandle device)
{
    Lock();
    Voice* v = Find(device);
    bool ok = v != nullptr && v->prepared;
    if (ok) {
        // Clearing first makes every Write start the sound from its beginning. Flushing lets the
        // stream convert the tail that would otherwise wait for more input.
        Sdl().AudioStreamClear(v->stream);
        ok = Sdl().AudioStreamPut(v->stream, v->data, static_cast<int>(v->length)) == 0 &&
             Sdl().AudioStreamFlush(v->stream) == 0;
        // The voice plays only if both stream calls succeeded.
        v->playing = ok;
        v->paused = false;
        v->done = false;
    }
    Unlock();
    return ok;
}

bool SdlWaveOut::Pause(WaveOutHandle device)
{
    Lock();
    Voice* v = Find(device);
    if (v != nullptr && v->playing)
        v->paused = true;
    Unlock();
    // Succeeds for any open voice, even one that was not playing.
    return v != nullptr;
}

bool SdlWaveOut::Reset(WaveOutHandle device)
{
    Lock();
    Voice* v = Find(device);
    if (v != nullptr) {
        Sdl().AudioStreamClear(v->stream);
        v->playing = false;
        v->paused = false;
        // Marking a prepared voice done lets Unprepare succeed right after a stop.
        if (v->prepared)
            v->done = true;
    }
    Unlock();
    return v != nullptr;
}

bool SdlWaveOut::Unprepare(WaveOutHandle device)
{
    Lock();
    Voice* v = Find(device);
    // A voice still sounding is refused; a paused one counts as still playing until Reset or Mix
    // marks it done.
    bool ok = v != nullptr && v->prepared && !(v->playing && !v->done);
    if (ok) {
        v->prepared = false;
        v->data = nullptr;
        v->length = 0;
    }
    Unlock();
    return ok;
}

bool SdlWaveOut::Close(WaveOutHandle device)
{
    Lock();
    Voice* v = Find(device);
    bool ok = v != nullptr && !v->prepared;
    SDL_AudioStream* stream = nullptr;
    if (ok) {
        // The slot is emptied under the lock and the stream freed after it, so the callback never
        // walks into a freed stream.
        stream = v->stream;
        *v = Voice{};
    }
    Unlock();
    if (stream)
        Sdl().FreeAudioStream(stream);
    return ok;
}

bool SdlWaveOut::SetVolume(WaveOutHandle device, uint32_t leftRight)
{
    Lock();
    Voice* v = Find(device);
    if (v != nullptr) {
        // Low word is the left level, high word the right; Mix treats 0xFFFF as full and 0 as
        // silent.
        v->left = static_cast<uint16_t>(leftRight & 0xFFFF);
        v->right = static_cast<uint16_t>(leftRight >> 16);
    }
    Unlock();
    return v != nullptr;
}

bool SdlWaveOut::IsDone(WaveOutHandle device)
{
    Lock();
    Voice* v = Find(device);
    bool done = v != nullptr && v->done;
    Unlock();
    return done;
}

void SdlWaveOut::Mix(int16_t* out, int frames)
{
    // The callback asks for the same size every time, so these grow once.
    std::vector<int32_t>& acc = m_mixSum;
    std::vector<int16_t>& buffer = m_mixVoice;
    acc.assign(static_cast<size_t>(frames) * kChannels, 0);
    buffer.resize(static_cast<size_t>(frames) * kChannels);
    for (Voice& v : m_voices) {
        if (!v.open || !v.playing || v.paused)
            continue;
        int bytes =
            Sdl().AudioStreamGet(v.stream, buffer.data(), static_cast<int>(buffer.size() * sizeof(int16_t)));
        // A negative return (an error) counts as no samples.
        int got = bytes > 0 ? bytes / static_cast<int>(sizeof(int16_t)) : 0;
        for (int i = 0; i < got; ++i) {
            // Samples are interleaved with left first, so even indices take the left level.
            // Example: sample 20000 at level 0x8000 gives 20000 * 32768 / 65535 = 10000.
            int32_t level = (i % 2 == 0) ? v.left : v.right;
            acc[i] += static_cast<int32_t>((int64_t{buffer[i]} * level) / 0xFFFF);
        }
        // Because Write flushed the stream, an empty stream means the sound has ended.
        if (Sdl().AudioStreamAvailable(v.stream) == 0) {
            v.playing = false;
            v.done = true;
        }
    }
    // Example: two full-volume voices at 30000 sum to 60000, which is clamped to 32767.
    for (size_t i = 0; i < acc.size(); ++i)
        out[i] = static_cast<int16_t>(std::clamp(acc[i], -32768, 32767));
}

// SDL gives the length in bytes; dividing by bytes per frame gives frames, as 4096 bytes of 16-bit
// stereo make 1024.
void SdlWaveOut::Callback(void* self, uint8_t* stream, int length)
{
    static_cast<SdlWaveOut*>(self)->Mix(reinterpret_cast<int16_t*>(stream),
                                        length / static_cast<int>(sizeof(int16_t) * kChannels));
}
