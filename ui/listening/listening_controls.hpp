// SPDX-License-Identifier: GPL-3.0-or-later
// The "Ascolta" row of a window: play what the windows show, and save or copy it as one .csd.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "audition/listening.hpp"

class QAction;
class QHBoxLayout;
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
// Where the renderer program is, for the build tree's tests and tools, which run from folders of
// their own; the program itself finds it beside its own folder (../libexec/tivarno).
void UseRendererProgram(const std::string& path);
// The renderer program every render of the windows starts.
std::string RendererProgram();

// The key that presses "Ascolta" in the window that has the focus.
inline constexpr QKeyCombination kListenShortcut{Qt::CTRL, Qt::Key_L};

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
    QString caption() const;

    // What the row's buttons "Ascolta" (plays, or stops what plays) and "Copia .csd" do. A text
    // beyond the number range is refused in the message window.
    void listen();
    void copy();

    // Hands the shortcut of "Ascolta" to `action` (the menu's "Ascolta" of the same window: a
    // shortcut on both would fire neither); the button then triggers `action`, whose owner runs
    // listen().
    void pressThrough(QAction& action);

    // Puts `widget` at the end of the buttons' row, in the room after them, which it never
    // widens: the row keeps its width whatever the widget holds.
    void addBesideButtons(QWidget& widget);

    // Empties the caption: it told of texts that have changed since.
    void clearCaption();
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

  private:
    void showCaption(const QString& text);
    // Reads what the renderer sent, plays what the stream takes, and follows the stream.
    void pump();
    // The render has an outcome: the verdict goes in the caption.
    void settle();
    // The press is over: playing ended, or nothing was to play.
    void finish();
    void stopListening();

    MessageWindow& messages_;
    TextSource source_;
    QPushButton* listen_;
    QHBoxLayout* row_;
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
};

}  // namespace tivarno
