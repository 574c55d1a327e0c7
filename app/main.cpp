// TIVARNO: writes Csound score passages, GEN07 f-tables and envelopes from serial choices.
#include <QApplication>

#include "ui/application_setup.hpp"
#include "ui/program.hpp"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    tivarno::ConfigureApplication(app);
    tivarno::Program program;
    QObject::connect(&program, &tivarno::Program::ended, &app, &QApplication::quit);
    return app.exec();
}
