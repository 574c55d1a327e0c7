// SPDX-License-Identifier: GPL-3.0-or-later
// The application-wide look and number settings shared by the program and the scenario runner.
#pragma once

class QApplication;
class QCoreApplication;

namespace tivarno {

// Installs Qt's own Italian texts (the text boxes' right-click menu: "Annulla", "Copia",
// "Incolla", "Seleziona tutto"; the command line's "Uso:") into `app`, whatever the user's
// language. Returns false, and Qt's texts stay English, when Debian's qt6-translations-l10n is
// not installed. The texts' file is read when Qt first asks for one of them.
bool InstallItalianQtTexts(QCoreApplication& app);

// Points Qt's user settings (~/.config/QtProject.conf, where the file dialogs keep their history)
// at a folder that cannot exist, so that Qt neither reads nor writes them: the program keeps no
// settings. Call before the first dialog.
void KeepNoQtSettings();

// Qt's Italian texts; Qt's "Windows" style, the classic look of Windows 95-era controls that the
// windows' twips layout was made for, with push buttons that paint their exact palette colour; one
// explicit font family (with free substitutes for the Windows faces the windows name: MS Sans
// Serif, Arial, Arial Black); and the C numeric locale, so that nothing Qt or the C library does
// can write or read "," as a decimal point. Call once, right after constructing the QApplication.
// It first keeps Qt from keeping settings (KeepNoQtSettings).
void ConfigureApplication(QApplication& app);

}  // namespace tivarno
