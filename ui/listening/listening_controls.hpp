// SPDX-License-Identifier: GPL-3.0-or-later
// The "Ascolta" row of a window: play what the windows show, and save or copy it as one .csd.
#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "audition/listening.hpp"

class QAction;
class QVBoxLayout;
class QPushButton;
class QTimer;

namespace tivarno {

class MessageWindow;
class RenderProcess;
class SoundOutput;
class StatusCaption;

// "Ascolta" (CmAscolta) renders the texts its source gives in the sandboxed renderer process
// and plays them; pressed while rendering or playing, it stops at once. The window's thread only
// reads what the renderer sends (a short timer): it never waits on Csound. The audio output is
// loaded on the first press. The main window's row also has "Salva .csd…" (CmSalvaCsd), which
// asks its owner to save (saveRequested), and "Copia .csd" (CmCopiaCsd), which copies the text
// that "Ascolta" renders. What the user is told (the peak, a refusal, aliasing, no audio output, a
// saved file) stands in the caption LbAscolto. The texts the windows show are never changed.
// The main window's row also has "Ripeti" (CmRipeti), which plays the passage again and again,
// each repetition's samples right after the last one's, on one open stream.
// Where the renderer program is, for the build tree's tests and tools, which run from folders of
// their own; the program itself finds it beside its own folder (../libexec/tivarno).
void UseRendererProgram(const std::string& path);
// The renderer program every render of the windows starts.
std::string RendererProgram();

// The key that presses "Ascolta" in the window that has the focus.
inline constexpr QKeyCombination kListenShortcut{Qt::CTRL, Qt::Key_L};
// The key that checks and unchecks "Ripeti" (the menu's, which the button follows).
inline constexpr QKeyCombination kRepeatShortcut{Qt::CTRL, Qt::Key_R};

// How much of the sound is queued at the sound server when the next repetition is taken: the
// texts it plays are read then, so a change made before is heard at the next repetition.
inline constexpr double kRepetitionLeadSeconds = 0.25;

class ListeningControls : public QWidget {
    Q_OBJECT

  public:
    enum class Buttons { ListenOnly, ListenSaveAndCopy };
    // Reads the windows' texts at the moment of a press.
    using TextSource = std::function<ListeningTexts()>;

    ListeningControls(MessageWindow& messages, TextSource source, Buttons buttons,
                      QWidget* parent = nullptr);
    ~ListeningControls() override;

    bool isPlaying() const;
    // A press is under way: rendering, or playing.
    bool isBusy() const;
    // "Ripeti" is checked: the passage plays again and again.
    bool isRepeating() const { return repeating_; }
    QString caption() const;

    // What the row's buttons "Ascolta" (plays, or stops what plays) and "Copia .csd" do. A text
    // beyond the number range is refused in the message window.
    void listen();
    void copy();
    // What "Ripeti" does. Checked while nothing plays, it starts playing; while a sound plays,
    // that sound plays again when it ends, and again, each repetition from the texts as they
    // stand when it is taken (kRepetitionLeadSeconds before the last one ends), rendered ahead
    // by a second renderer so that its first sample follows the last one's last sample. A
    // repetition rendered ahead from texts that have changed since is thrown away and rendered
    // anew. Unchecked, the sound stops at once. A repetition Csound refuses, or a text refused,
    // ends the repetitions after the one playing, and the caption says why.
    void setRepeating(bool on);

    // Hands the shortcut of "Ascolta" to `action` (the menu's "Ascolta" of the same window: a
    // shortcut on both would fire neither); the button then triggers `action`, whose owner runs
    // listen().
    void pressThrough(QAction& action);

    // Puts `widget` on a line of its own under the buttons, above the caption; it never widens
    // the row, whatever it holds.
    void addUnderButtons(QWidget& widget);

    // Empties the caption: it told of texts that have changed since.
    void clearCaption();
    // The windows' texts changed: the caption is emptied, and a repetition rendered ahead is
    // checked against them.
    void textsChanged();
    // Tells in the caption that the .csd was saved to `path` (its name; the whole path as the
    // tooltip).
    void showSaved(const QString& path);

  signals:
    // "Salva .csd…" was pressed: the owner saves the windows (the .csd and their kept state).
    void saveRequested();
    // A sound played to its end.
    void playbackFinished();
    // The press has an outcome: a sound composed (and playing), refused, failed or stopped.
    void listeningSettled();
    // "Ripeti" was checked or unchecked, by the user or because the repetitions ended.
    void repeatingChanged(bool on);
    // While a sound plays: the time within its repetition (seconds from the render's first
    // sample) that the sound server is playing now, about every 10 ms, and the passage that
    // repetition plays (the output box's text when it was read).
    void playheadMoved(double seconds, const QString& passage);
    // Nothing plays any more.
    void playheadGone();

  private:
    void showCaption(const QString& text);
    // Reads what the renderer sent, plays what the stream takes, and follows the stream.
    void pump();
    // The render has an outcome: the verdict goes in the caption.
    void settle();
    // The press is over: playing ended, or nothing was to play.
    void finish();
    void stopListening();
    // The first render of a press, or of a repetition started afresh.
    void startListening();
    // Shows "Ripeti" as checked or not, as the controls hold it.
    void showRepeating();
    // Ends the repetitions without stopping the sound that plays.
    void endRepeating();
    // Plans the next repetition from the texts as they stand, when they may have changed
    // (`reread`) or none is planned, and renders it ahead unless it equals the one planned.
    void planNext(bool reread);
    // Reads what the renderer of the next repetition sent; one that fails ends the repetitions.
    void pumpNext();
    // The queue at the server ran down to the lead: the next repetition follows (Taken), is on
    // its way (Waiting: its first samples have not arrived), or there is none to follow (None).
    enum class NextTaken { Taken, Waiting, None };
    NextTaken takeNext();
    // The moment within its repetition that the server plays, for the playhead.
    void movePlayhead();

    MessageWindow& messages_;
    TextSource source_;
    QPushButton* listen_;
    QVBoxLayout* column_;
    QPushButton* repeat_ = nullptr;
    StatusCaption* caption_;
    QTimer* pump_;
    ListeningPlan plan_;
    std::unique_ptr<RenderProcess> render_;
    std::unique_ptr<SoundOutput> output_;
    // The account once the render has ended, and the verdict it gives.
    std::optional<RenderAccount> account_;
    ListeningPlayback playback_;
    QString verdict_;
    bool drained_ = false;
    // The press has told its outcome (listeningSettled); the repetitions tell none.
    bool settled_ = false;

    // The repetitions: the next one, planned and rendering ahead of the one playing.
    struct NextRepetition {
        ListeningPlan plan;
        std::unique_ptr<RenderProcess> render;
        bool planned = false;
        // Refused, or Csound failed on it: it does not play.
        bool failed = false;
        // Checked against the texts once it was due.
        bool readWhenDue = false;
    };
    bool repeating_ = false;
    bool textsChanged_ = false;
    QElapsedTimer sincePlanned_;
    NextRepetition next_;
    // A repetition not yet played to its end: where it begins among the frames written, and the
    // passage it plays.
    struct Repetition {
        std::size_t start = 0;
        QString passage;
    };
    // The stream's rate, the frames written to it, and the repetitions written.
    int streamRate_ = 0;
    int streamChannels_ = 0;
    std::size_t written_ = 0;
    std::deque<Repetition> repetitions_;
};

}  // namespace tivarno
