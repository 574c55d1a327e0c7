// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/keeping/save_question.hpp"

#include <QMessageBox>
#include <QPushButton>
#include <array>
#include <utility>

namespace tivarno {
namespace {

struct AnswerCaption {
    SaveAnswer answer;
    const char* caption;
};

// The order is relied on: AskSaveChanges pairs its buttons with these rows by index, and
// AskReplaceFiles takes its cancel caption from row 2.
constexpr std::array<AnswerCaption, 3> kAnswers{{
    {SaveAnswer::Save, "Salva"},
    {SaveAnswer::DontSave, "Non salvare"},
    {SaveAnswer::Cancel, "Annulla"},
}};

constexpr const char* kReplaceCaption = "Sostituisci";

// State shared by both questions: an answer for the next one, whether questions are scripted, and
// how many found no answer waiting.
struct Script {
    std::optional<QString> answer;
    bool scripted = false;
    int unanswered = 0;
};

Script& TheScript() {
    static Script script;
    return script;
}

}  // namespace

bool AskReplaceFiles(QWidget* parent, const QStringList& names) {
    Script& script = TheScript();
    // The exchange empties the slot, so an answer serves one question only. Any caption other than
    // "Sostituisci" counts as a refusal.
    if (std::optional<QString> caption = std::exchange(script.answer, std::nullopt))
        return *caption == QLatin1String(kReplaceCaption);
    // A modal box would wait for a click that no script gives, so the question is counted and
    // answered with the choice that replaces nothing.
    if (script.scripted) {
        ++script.unanswered;
        return false;
    }
    QMessageBox box(QMessageBox::Warning, "TIVARNO",
                    "Questi file esistono già: «" + names.join("», «") + "». Sostituirli?",
                    QMessageBox::NoButton, parent);
    QPushButton* replace = box.addButton(kReplaceCaption, QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(kAnswers[2].caption, QMessageBox::RejectRole);
    // Enter and Escape both land on cancel, so files are replaced only by choosing that button.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == replace;
}

SaveAnswer AskSaveChanges(QWidget* parent, const QString& fileName) {
    Script& script = TheScript();
    if (std::optional<QString> caption = std::exchange(script.answer, std::nullopt)) {
        // A caption that matches no row is used up all the same, and the question goes on as if no
        // answer had been set.
        for (const AnswerCaption& row : kAnswers)
            if (*caption == QLatin1String(row.caption)) return row.answer;
    }
    if (script.scripted) {
        ++script.unanswered;
        return SaveAnswer::Cancel;
    }
    QMessageBox box(QMessageBox::Warning, "TIVARNO",
                    "Salvare le modifiche a «" + fileName + "» prima di continuare?",
                    QMessageBox::NoButton, parent);
    std::array<QPushButton*, kAnswers.size()> buttons{};
    buttons[0] = box.addButton(kAnswers[0].caption, QMessageBox::AcceptRole);
    buttons[1] = box.addButton(kAnswers[1].caption, QMessageBox::DestructiveRole);
    buttons[2] = box.addButton(kAnswers[2].caption, QMessageBox::RejectRole);
    // Here Enter saves, while Escape cancels.
    box.setDefaultButton(buttons[0]);
    box.setEscapeButton(buttons[2]);
    box.exec();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i]) return kAnswers[i].answer;
    // Reached when the clicked button is none of the three; cancelling neither saves nor discards
    // the changes.
    return SaveAnswer::Cancel;
}

void SetSaveQuestionAnswer(std::optional<QString> caption) {
    TheScript().answer = std::move(caption);
}

void SetScriptedQuestions(bool scripted) {
    TheScript().scripted = scripted;
}

int TakeUnansweredQuestions() {
    // Reading resets the count, so each call reports the questions since the previous one.
    return std::exchange(TheScript().unanswered, 0);
}

bool IsSaveAnswerCaption(const QString& caption) {
    // The replace caption is accepted too, because both questions take their scripted answer from
    // the same slot.
    if (caption == QLatin1String(kReplaceCaption)) return true;
    for (const AnswerCaption& row : kAnswers)
        if (caption == QLatin1String(row.caption)) return true;
    return false;
}

}  // namespace tivarno
