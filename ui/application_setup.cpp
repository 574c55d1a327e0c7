// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/application_setup.hpp"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>
#include <clocale>

#include "ui/widgets/indicator_cache_style.hpp"
#include "ui/widgets/program_icon.hpp"

namespace tivarno {

bool InstallItalianQtTexts(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    if (!translator->load("qtbase_it", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void ConfigureApplication(QApplication& app) {
    // By file name, not by the user's locale, which the C locale below would hide anyway.
    InstallItalianQtTexts(app);
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());

    // The windows name the faces of classic Windows; give each a free face with close metrics.
    QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "DejaVu Sans"});
    QFont::insertSubstitutions("Arial", {"Liberation Sans", "DejaVu Sans"});
    QFont::insertSubstitutions("Arial Black", {"DejaVu Sans", "Liberation Sans"});

    QApplication::setStyle(new IndicatorCacheStyle(QStyleFactory::create("Windows")));
    QApplication::setPalette(QApplication::style()->standardPalette());
    QFont font("MS Sans Serif");
    font.setPointSize(8);
    app.setFont(font);

    app.setWindowIcon(ProgramIcon());
}

}  // namespace tivarno
