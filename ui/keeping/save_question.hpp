// SPDX-License-Identifier: GPL-3.0-or-later
// The question asked before changes to the file in play are left: save them, or not, or stay.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace tivarno {

enum class SaveAnswer { Save, DontSave, Cancel };  // "Salva", "Non salvare", "Annulla"

// Asks whether to save the changes to `fileName` before going on. An answer given to
// SetSaveQuestionAnswer is taken instead, once, without showing the question.
SaveAnswer AskSaveChanges(QWidget* parent, const QString& fileName);

// Asks whether to replace the existing files `names`: true for "Sostituisci", false for
// "Annulla". Answered as AskSaveChanges is by SetSaveQuestionAnswer.
bool AskReplaceFiles(QWidget* parent, const QStringList& names);

// For the scenario runner: the next question is answered with the button of caption `caption`
// ("Salva", "Non salvare", "Annulla", "Sostituisci"). Once SetScriptedQuestions(true) has been
// called, a question with no answer waiting is not shown: it is answered "Annulla" and counted.
void SetSaveQuestionAnswer(std::optional<QString> caption);
void SetScriptedQuestions(bool scripted);
// The questions asked with no answer waiting since the last call, which resets the count.
int TakeUnansweredQuestions();

// Whether `caption` is the caption of one of the question's buttons.
bool IsSaveAnswerCaption(const QString& caption);

}  // namespace tivarno
