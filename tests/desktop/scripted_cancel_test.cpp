// SPDX-License-Identifier: GPL-3.0-or-later
// The scenario runner's cancel: every file dialog asked through the program's seam answers as
// cancelled without being shown, whatever it asks for, and a progress has its "Annulla" pressed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QTimer>
#include <functional>

#include "tests/support/case_table.hpp"
#include "ui/keeping/open_dialog.hpp"
#include "ui/listening/save_dialog.hpp"
#include "ui/widgets/scripted_cancel.hpp"

namespace tivarno {
namespace {

using tivarno::testing::RowName;

struct AskCase {
    const char* name;
    std::function<QString()> ask;
};

class ScriptedCancelAsk : public ::testing::TestWithParam<AskCase> {
  protected:
    void TearDown() override { SetScriptedCancel({}); }
};

// A dialog that shows anyway is closed at once, so that the test ends, and counted.
TEST_P(ScriptedCancelAsk, AnswersCancelledWithoutShowingTheDialog) {
    int shown = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            ++shown;
            dialog->reject();
        }
    });
    watch.start(10);
    SetScriptedCancel({true, false});
    // Even a path left waiting for the dialog is not taken.
    SetSaveDialogAnswer("/tmp/waiting.csd");
    SetOpenDialogAnswer("/tmp/waiting.csd");
    EXPECT_TRUE(GetParam().ask().isEmpty());
    EXPECT_EQ(shown, 0);
    SetSaveDialogAnswer(std::nullopt);
    SetOpenDialogAnswer(std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, ScriptedCancelAsk,
    ::testing::Values(
        AskCase{"save_csd", [] { return AskSavePath(nullptr); }},
        AskCase{"save_wav",
                [] {
                    return AskSavePath(nullptr,
                                       SaveChoice{"Esporta WAV", "tivarno.wav", "WAV (*.wav)"});
                }},
        AskCase{"open_session", [] { return AskOpenPath(nullptr); }},
        AskCase{"open_orchestra",
                [] {
                    return AskOpenPath(nullptr, OpenChoice{"Orchestra", "Csound (*.csd)"});
                }}),
    RowName{});

TEST(ScriptedCancel, PressesAnnullaOfAProgressOnlyWhenAsked) {
    QProgressDialog progress("Csound prepara il WAV…", "Annulla", 0, 10);
    QSignalSpy cancelled(&progress, &QProgressDialog::canceled);
    SetScriptedCancel({true, false});
    EXPECT_FALSE(PressScriptedCancel(progress));
    EXPECT_EQ(cancelled.count(), 0);
    SetScriptedCancel({false, true});
    EXPECT_TRUE(PressScriptedCancel(progress));
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_TRUE(progress.wasCanceled());
    EXPECT_FALSE(progress.isVisible());
    SetScriptedCancel({});
}

}  // namespace
}  // namespace tivarno
