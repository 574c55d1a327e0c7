// The application-wide look and number settings shared by the program and the scenario runner.
#pragma once

class QApplication;

namespace tivarno {

// Qt's "Windows" style, the classic look of Windows 95-era controls that the windows' twips
// layout was made for, with push buttons that paint their exact palette colour; one explicit font
// family (with free substitutes for the Windows faces the windows name: MS Sans Serif, Arial,
// Arial Black); and the C numeric locale, so that
// nothing Qt or the C library does can write or read "," as a decimal point. Call once, right
// after constructing the QApplication.
void ConfigureApplication(QApplication& app);

}  // namespace tivarno
