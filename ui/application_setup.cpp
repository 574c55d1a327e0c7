#include "ui/application_setup.hpp"

#include <QApplication>
#include <QFont>
#include <QLocale>
#include <QStyle>
#include <QStyleFactory>
#include <clocale>

#include "ui/widgets/indicator_cache_style.hpp"
#include "ui/widgets/program_icon.hpp"

namespace tivarno {

void ConfigureApplication(QApplication& app) {
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());

    // The windows name the classic faces; give each a free face with close metrics.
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
