// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.hpp"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

#include "ui/application_setup.hpp"
#include "ui/program_version.hpp"

namespace tivarno {
namespace {

// The first argument that is none of the options; empty when every one is.
QString FirstUnknown(const QStringList& arguments, const QStringList& known) {
    // mid(1) skips the program's own name. The match is on exact text, so a spelling that differs
    // from the known ones counts as unknown.
    for (const QString& argument : arguments.mid(1)) {
        if (!known.contains(argument)) return argument;
    }
    return {};
}

}  // namespace

std::optional<int> AnswerCommandLine(int& argc, char* argv[]) {
    // With no argument there is nothing to answer, so the ordinary start skips building the
    // temporary application and the parser.
    if (argc <= 1) return std::nullopt;

    // The parser's help needs an application; this one lives only while the arguments are read.
    QCoreApplication reader(argc, argv);
    QCoreApplication::setApplicationName("tivarno");
    QCoreApplication::setApplicationVersion(kProgramVersion);
    InstallItalianQtTexts(reader);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        "TIVARNO: scrive passaggi di score, f-table GEN07 e inviluppi Csound da scelte seriali.");
    const QCommandLineOption help({"h", "help"}, "Mostra queste opzioni ed esce.");
    const QCommandLineOption version({"v", "version"}, "Mostra la versione ed esce.");
    parser.addOption(help);
    parser.addOption(version);
    // This declaration only shapes the help text. The parser accepts any number of positional
    // arguments, so the limit of one .csd is enforced below.
    parser.addPositionalArgument("file.csd", "Un .csd salvato da TIVARNO, da aprire.",
                                 "[file.csd]");

    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList arguments = QCoreApplication::arguments();
    // parse() reports failure by its result and does not end the program, so the refusal and the
    // exit code stay here. On failure the list holds one empty string, which does not end in
    // ".csd", so oneCsd becomes false.
    const QStringList files =
        parser.parse(arguments) ? parser.positionalArguments() : QStringList{QString()};
    const bool oneCsd = files.size() == 1 && files.front().endsWith(".csd", Qt::CaseInsensitive);
    if (!parser.parse(arguments) || (!files.isEmpty() && !oneCsd)) {
        const QString unknown = FirstUnknown(arguments, {"-h", "--help", "-v", "--version"});
        err << "tivarno: argomento non riconosciuto: "
            << (unknown.isEmpty() ? parser.errorText() : unknown)
            << " (tivarno --help mostra le opzioni)\n";
        return 2;
    }
    // The refusal above comes first: "-h notes.txt" ends with 2, while "-h a.csd" passes it and
    // prints the help. With both -h and -v, the help wins.
    if (parser.isSet(help)) {
        out << parser.helpText();
        return 0;
    }
    if (parser.isSet(version)) {
        out << "tivarno " << kProgramVersion << '\n';
        return 0;
    }
    // At this point neither option is set, so a lone file means exactly two arguments: the
    // program's name and the path. "tivarno -- a.csd" has three and is refused, naming "--". main
    // relies on this when it opens arguments()[1].
    if (oneCsd && arguments.size() != 2) {
        err << "tivarno: argomento non riconosciuto: " << FirstUnknown(arguments, files)
            << " (tivarno --help mostra le opzioni)\n";
        return 2;
    }
    return std::nullopt;
}

}  // namespace tivarno
