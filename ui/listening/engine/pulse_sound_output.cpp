// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/listening/engine/pulse_sound_output.hpp"

#include <pulse/pulseaudio.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "audition/listening.hpp"

namespace tivarno {
namespace {

// Seconds queued at the server ahead of what it plays.
constexpr double kQueuedSeconds = 3;
// Seconds that must be queued again before the stream resumes after running dry.
constexpr double kResumeSeconds = 0.1;
// How often the server asks for more, and the sink's own latency with early requests.
constexpr double kRequestSeconds = 0.01;
// The longest wait for a server that took the connection.
constexpr pa_usec_t kAnswerLimit = PA_USEC_PER_SEC;

// Without a cookie file the client library would make one (and its folder) under the home
// folder. A local server knows its clients by their user, and PipeWire asks for no cookie, so
// /dev/zero stands in: read, never written. A cookie the user has is used as always.
bool NeedsStandInCookie() {
    // A cookie named by PULSE_COOKIE is left to the client library, whatever the variable holds.
    // Otherwise the usual places are tried in turn and the first readable file settles it; one
    // that exists but cannot be read counts as absent.
    if (std::getenv("PULSE_COOKIE") != nullptr) return false;
    const char* home = std::getenv("HOME");
    if (home == nullptr) return true;
    const std::string folder = home;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // With XDG_CONFIG_HOME unset the first two paths are the same file, looked at twice.
    for (const std::string& cookie :
         {(config != nullptr ? std::string(config) : folder + "/.config") + "/pulse/cookie",
          folder + "/.config/pulse/cookie", folder + "/.pulse-cookie"}) {
        if (access(cookie.c_str(), R_OK) == 0) return false;
    }
    return true;
}

std::string FormatRefused(const SoundFormat& format) {
    return "Il server del suono (PulseAudio) non accetta suono a " +
           std::to_string(format.channels) + " canali e " + std::to_string(format.sampleRate) +
           " Hz.";
}

// Two threads meet here: the caller's, which takes the loop's lock through Locked, and the loop's
// own, which runs the static callbacks with that lock already held. The state leaves Playing once,
// for Finished, Stopped or Lost, and nothing turns it back, so a new sound needs a new object.
class PulseSoundOutput final : public SoundOutput {
  public:
    explicit PulseSoundOutput(const SoundFormat& format) : format_(format) {}
    ~PulseSoundOutput() override;
    PulseSoundOutput(const PulseSoundOutput&) = delete;
    PulseSoundOutput& operator=(const PulseSoundOutput&) = delete;

    // Connects and opens the stream; empty when it plays, otherwise why not.
    std::string open();

    std::size_t room() const override;
    std::size_t write(const float* samples, std::size_t frames) override;
    void drain() override;
    void stop() override;
    SoundOutputState state() const override;
    std::string lostReason() const override;
    double playedSeconds() const override;

  private:
    // The loop's lock held by the calling thread for one scope.
    class Locked {
      public:
        // Not for use in the callbacks: the library forbids locking from the loop's own thread.
        // They read the fields directly instead of calling state() or playedSeconds().
        explicit Locked(pa_threaded_mainloop* loop) : loop_(loop) {
            pa_threaded_mainloop_lock(loop_);
        }
        ~Locked() { pa_threaded_mainloop_unlock(loop_); }
        Locked(const Locked&) = delete;
        Locked& operator=(const Locked&) = delete;

      private:
        pa_threaded_mainloop* loop_;
    };

    std::size_t frameBytes() const {
        return sizeof(float) * static_cast<std::size_t>(format_.channels);
    }
    // The seconds are cut to whole frames before they become bytes, so the result is a multiple of
    // the frame size. For stereo at 22050 Hz a frame is 8 bytes, and 0.01 seconds gives 220.5, cut
    // to 220 frames, or 1760 bytes.
    std::uint32_t bytesOf(double seconds) const {
        return static_cast<std::uint32_t>(seconds * format_.sampleRate) *
               static_cast<std::uint32_t>(frameBytes());
    }
    // Waits, the lock held, until `done` holds or the server has not answered in time.
    template <typename Done>
    bool awaitAnswer(Done done);
    void lose(std::string reason);

    static void ContextChanged(pa_context* context, void* self);
    static void StreamChanged(pa_stream* stream, void* self);
    static void Drained(pa_stream* stream, int success, void* self);
    static void TimedOut(pa_mainloop_api* api, pa_time_event* event, const struct timeval* when,
                         void* self);

    SoundFormat format_;
    // Stays null when open() refuses the format before making a loop; the destructor then has
    // nothing to undo.
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    // Null until the server has taken the connection, which is how ContextChanged tells a failed
    // start from a loss while listening.
    pa_stream* stream_ = nullptr;
    // The rest is guarded by the loop's lock.
    SoundOutputState state_ = SoundOutputState::Playing;
    std::string lostReason_;
    // Set by the first write that succeeds, so that playback is triggered by hand only once.
    bool written_ = false;
    // Set for good by drain(): from then on room() gives 0 and write() takes nothing.
    bool draining_ = false;
    bool timedOut_ = false;
    // The position kept when the state leaves Playing, since the stream's clock is not asked
    // afterwards. It is 0 until then, and stays 0 if the time could not be read.
    double playedAtStop_ = 0;
};

PulseSoundOutput::~PulseSoundOutput() {
    if (loop_ == nullptr) return;
    pa_threaded_mainloop_lock(loop_);
    if (stream_ != nullptr) {
        // The callbacks go first: disconnecting changes the state too, and would otherwise call
        // back into an object being destroyed and be taken for a loss.
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
    }
    if (context_ != nullptr) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
    }
    // The lock must be released before the loop is stopped: stopping joins the loop's thread,
    // which needs the lock to finish.
    pa_threaded_mainloop_unlock(loop_);
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
}

template <typename Done>
bool PulseSoundOutput::awaitAnswer(Done done) {
    // Each call starts a fresh limit, so the connection and the stream are timed separately.
    timedOut_ = false;
    // The time event guarantees a wake-up even if the server says nothing. Waiting releases the
    // lock so that the callbacks can run, and takes it again before `done` is tested; a signal
    // that settles nothing just leads to another wait.
    pa_time_event* limit =
        pa_context_rttime_new(context_, pa_rtclock_now() + kAnswerLimit, &TimedOut, this);
    while (!done() && !timedOut_) pa_threaded_mainloop_wait(loop_);
    // Freed here because an event left behind could fire during a later wait and end it early.
    pa_threaded_mainloop_get_api(loop_)->time_free(limit);
    return !timedOut_;
}

std::string PulseSoundOutput::open() {
    pa_sample_spec sampleFormat{PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(format_.sampleRate),
                                static_cast<std::uint8_t>(format_.channels)};
    pa_channel_map map;
    // Checked locally, before a loop or a connection exists. The extended map also gives positions
    // to channel counts without a standard layout.
    if (!pa_sample_spec_valid(&sampleFormat) ||
        pa_channel_map_init_extend(&map, sampleFormat.channels, PA_CHANNEL_MAP_DEFAULT) ==
            nullptr) {
        return FormatRefused(format_);
    }
    loop_ = pa_threaded_mainloop_new();
    if (loop_ == nullptr) return NoAudioOutputMessage(ListeningWindow::Main);
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "TIVARNO");
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, "org.tivarno.tivarno");
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, "org.tivarno.tivarno");
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "production");
    context_ =
        pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_), "TIVARNO", properties);
    pa_proplist_free(properties);
    if (context_ == nullptr) return NoAudioOutputMessage(ListeningWindow::Main);
    if (NeedsStandInCookie()) pa_context_load_cookie_from_file(context_, "/dev/zero");
    // Set before connecting, so that no change of state goes by unseen. The loop's thread is not
    // running yet, so these calls need no lock.
    pa_context_set_state_callback(context_, &ContextChanged, this);
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        return NoAudioOutputMessage(ListeningWindow::Main);
    }
    if (pa_threaded_mainloop_start(loop_) < 0) return NoAudioOutputMessage(ListeningWindow::Main);

    // Held from here to the return, except inside the waits. The early returns clean nothing up:
    // the destructor does, once this lock has been released.
    Locked locked(loop_);
    // Failure counts as an answer too, so a refused connection ends the wait at once; the state is
    // therefore looked at again below.
    const bool answered = awaitAnswer([this] {
        const pa_context_state_t state = pa_context_get_state(context_);
        return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
    });
    if (!answered || pa_context_get_state(context_) != PA_CONTEXT_READY) {
        return NoAudioOutputMessage(ListeningWindow::Main);
    }

    stream_ = pa_stream_new(context_, "Ascolto", &sampleFormat, &map);
    if (stream_ == nullptr) return FormatRefused(format_);
    pa_stream_set_state_callback(stream_, &StreamChanged, this);
    pa_buffer_attr buffer;
    // The value -1 leaves this limit to the server; for `fragsize` it makes no difference, as that
    // concerns recording only.
    buffer.maxlength = static_cast<std::uint32_t>(-1);
    buffer.tlength = bytesOf(kQueuedSeconds);
    buffer.prebuf = bytesOf(kResumeSeconds);
    buffer.minreq = bytesOf(kRequestSeconds);
    buffer.fragsize = static_cast<std::uint32_t>(-1);
    // Early requests keep the sink's own latency short, so that stopping silences it at once;
    // the queue waits at the server in the stream's buffer.
    const auto flags = static_cast<pa_stream_flags_t>(
        PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_EARLY_REQUESTS);
    if (pa_stream_connect_playback(stream_, nullptr, &buffer, flags, nullptr, nullptr) < 0) {
        return FormatRefused(format_);
    }
    const bool ready = awaitAnswer([this] {
        const pa_stream_state_t state = pa_stream_get_state(stream_);
        return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
    });
    // Silence from the server and a refusal are told apart: only the latter blames the format.
    if (!ready) return NoAudioOutputMessage(ListeningWindow::Main);
    if (pa_stream_get_state(stream_) != PA_STREAM_READY) return FormatRefused(format_);
    return {};
}

std::size_t PulseSoundOutput::room() const {
    Locked locked(loop_);
    if (state_ != SoundOutputState::Playing || draining_) return 0;
    const std::size_t bytes = pa_stream_writable_size(stream_);
    // The library reports an error as -1 cast to an unsigned size, which must not be mistaken for
    // a huge room. A partial frame is rounded away.
    return bytes == static_cast<std::size_t>(-1) ? 0 : bytes / frameBytes();
}

std::size_t PulseSoundOutput::write(const float* samples, std::size_t frames) {
    Locked locked(loop_);
    if (state_ != SoundOutputState::Playing || draining_) return 0;
    const std::size_t bytes = pa_stream_writable_size(stream_);
    if (bytes == static_cast<std::size_t>(-1)) return 0;
    // May take less than was offered: with 4096 stereo frames given and 16000 bytes writable, 2000
    // frames are taken, and the caller keeps the rest.
    const std::size_t taken = std::min(frames, bytes / frameBytes());
    if (taken == 0) return 0;
    // With no free callback the library copies the samples, so the caller may reuse its block at
    // once.
    if (pa_stream_write(stream_, samples, taken * frameBytes(), nullptr, 0, PA_SEEK_RELATIVE) < 0) {
        return 0;
    }
    // The first frames play at once; later, running dry waits for kResumeSeconds.
    if (!written_) {
        written_ = true;
        pa_operation* trigger = pa_stream_trigger(stream_, nullptr, nullptr);
        if (trigger != nullptr) pa_operation_unref(trigger);
    }
    return taken;
}

void PulseSoundOutput::drain() {
    Locked locked(loop_);
    if (state_ != SoundOutputState::Playing || draining_) return;
    draining_ = true;
    pa_operation* drain = pa_stream_drain(stream_, &Drained, this);
    // Dropping the reference does not cancel the operation; Drained still gets its answer.
    if (drain != nullptr) pa_operation_unref(drain);
}

void PulseSoundOutput::stop() {
    Locked locked(loop_);
    if (state_ != SoundOutputState::Playing) return;
    pa_usec_t played = 0;
    // Read before the flush, which disturbs the stream's clock.
    if (pa_stream_get_time(stream_, &played) == 0) {
        playedAtStop_ = static_cast<double>(played) / PA_USEC_PER_SEC;
    }
    state_ = SoundOutputState::Stopped;
    // Corked, the sink stops taking from the stream; flushed, the server drops the queue and
    // rewinds what the sink had already mixed.
    for (pa_operation* operation : {pa_stream_cork(stream_, 1, nullptr, nullptr),
                                    pa_stream_flush(stream_, nullptr, nullptr)}) {
        if (operation != nullptr) pa_operation_unref(operation);
    }
}

SoundOutputState PulseSoundOutput::state() const {
    Locked locked(loop_);
    return state_;
}

std::string PulseSoundOutput::lostReason() const {
    Locked locked(loop_);
    return lostReason_;
}

double PulseSoundOutput::playedSeconds() const {
    Locked locked(loop_);
    if (state_ != SoundOutputState::Playing) return playedAtStop_;
    pa_usec_t played = 0;
    // No timing has come from the server yet: the position is still 0.
    if (pa_stream_get_time(stream_, &played) != 0) return playedAtStop_;
    return static_cast<double>(played) / PA_USEC_PER_SEC;
}

void PulseSoundOutput::lose(std::string reason) {
    // The first outcome stands: a loss after a stop or a finished drain changes nothing. The
    // caller holds the lock.
    if (state_ != SoundOutputState::Playing) return;
    pa_usec_t played = 0;
    if (pa_stream_get_time(stream_, &played) == 0) {
        playedAtStop_ = static_cast<double>(played) / PA_USEC_PER_SEC;
    }
    state_ = SoundOutputState::Lost;
    lostReason_ = std::move(reason);
}

void PulseSoundOutput::ContextChanged(pa_context* context, void* self) {
    auto* output = static_cast<PulseSoundOutput*>(self);
    if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context)) && output->stream_ != nullptr) {
        output->lose(
            "Il server del suono (PulseAudio) si è chiuso durante l'ascolto: il suono si è "
            "interrotto. Quando il server torna, «Ascolta» riprende a suonare.");
    }
    // Wakes awaitAnswer, which tests its condition again.
    pa_threaded_mainloop_signal(output->loop_, 0);
}

void PulseSoundOutput::StreamChanged(pa_stream* stream, void* self) {
    auto* output = static_cast<PulseSoundOutput*>(self);
    // When the whole connection fails its streams fail with it; that case is left to
    // ContextChanged, whose message names the real cause.
    if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream)) &&
        PA_CONTEXT_IS_GOOD(pa_context_get_state(output->context_))) {
        output->lose(
            "Il server del suono (PulseAudio) ha chiuso il flusso dell'ascolto: il suono "
            "si è interrotto.");
    }
    pa_threaded_mainloop_signal(output->loop_, 0);
}

void PulseSoundOutput::Drained(pa_stream*, int success, void* self) {
    auto* output = static_cast<PulseSoundOutput*>(self);
    // A stop or a loss during the drain has already settled the state, and a late success must not
    // overwrite it.
    if (success != 0 && output->state_ == SoundOutputState::Playing) {
        pa_usec_t played = 0;
        if (pa_stream_get_time(output->stream_, &played) == 0) {
            output->playedAtStop_ = static_cast<double>(played) / PA_USEC_PER_SEC;
        }
        output->state_ = SoundOutputState::Finished;
    }
}

void PulseSoundOutput::TimedOut(pa_mainloop_api*, pa_time_event*, const struct timeval*,
                                void* self) {
    auto* output = static_cast<PulseSoundOutput*>(self);
    output->timedOut_ = true;
    pa_threaded_mainloop_signal(output->loop_, 0);
}

}  // namespace

std::unique_ptr<SoundOutput> OpenPulseSoundOutput(const SoundFormat& format, std::string& error) {
    auto output = std::make_unique<PulseSoundOutput>(format);
    error = output->open();
    // The half-opened output is destroyed on this return, after open() has let go of the lock.
    if (!error.empty()) return nullptr;
    return output;
}

}  // namespace tivarno
