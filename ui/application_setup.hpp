// The application-wide look and number settings shared by the program and the scenario runner.
#pragma once

class QApplication;

namespace tivarno {

// Classic style whose push buttons paint their exact palette colour, one explicit font family
// (with substitutes for the classic faces the windows name), and the C numeric locale, so that
// nothing Qt or the C library does can write or read "," as a decimal point. Call once, right
// after constructing the QApplication.
void ConfigureApplication(QApplication& app);

}  // namespace tivarno
