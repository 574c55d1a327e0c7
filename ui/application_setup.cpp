// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/application_setup.hpp"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>
#include <clocale>
#include <mutex>
#include <tuple>

#include "ui/widgets/program_icon.hpp"
#include "ui/widgets/program_style.hpp"

namespace tivarno {
namespace {

// Qt's texts from the file at `path`, read when the first of them is asked for: a start that
// opens no menu or dialog never maps the file (100 KB).
class TranslatorOnFirstUse : public QTranslator {
  public:
    TranslatorOnFirstUse(QString path, QObject* parent)
        : QTranslator(parent), path_(std::move(path)) {}

    QString translate(const char* context, const char* sourceText,
                      const char* disambiguation = nullptr, int n = -1) const override {
        // A file that cannot be read answers nothing: Qt's texts stay English, as with none.
        std::call_once(read_, [this] { std::ignore = file_.load(path_); });
        return file_.translate(context, sourceText, disambiguation, n);
    }

    bool isEmpty() const override { return false; }

  private:
    const QString path_;
    mutable std::once_flag read_;
    mutable QTranslator file_;
};

}  // namespace

bool InstallItalianQtTexts(QCoreApplication& app) {
    const QString path =
        QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_it.qm");
    if (!QFileInfo(path).isFile()) return false;
    return QCoreApplication::installTranslator(new TranslatorOnFirstUse(path, &app));
}

void KeepNoQtSettings() {
    // Qt 6.4's QFileDialog saves its folder history, last folder, sidebar and view to the user's
    // QtProject.conf whenever one is destroyed (cancelled or not), and no option stops it. A
    // settings folder that cannot exist, under a file, can be neither read nor written.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
}

void ConfigureApplication(QApplication& app) {
    KeepNoQtSettings();
    // Said here, so that installing the texts does not read their file to learn it from them.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    // By file name, not by the user's locale, which the C locale below would hide anyway.
    InstallItalianQtTexts(app);
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());

    // The windows name the faces of classic Windows; give each a free face with close metrics.
    QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "DejaVu Sans"});
    QFont::insertSubstitutions("Arial", {"Liberation Sans", "DejaVu Sans"});
    QFont::insertSubstitutions("Arial Black", {"DejaVu Sans", "Liberation Sans"});

    QApplication::setStyle(new ProgramStyle(QStyleFactory::create("Windows")));
    QApplication::setPalette(QApplication::style()->standardPalette());
    QFont font("MS Sans Serif");
    font.setPointSize(8);
    app.setFont(font);

    app.setWindowIcon(ProgramIcon());
}

}  // namespace tivarno
