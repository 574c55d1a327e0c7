// SPDX-License-Identifier: GPL-3.0-or-later
// "File recenti": the last eight files saved or opened, kept in the desktop's settings folder; a
// file that no longer exists is removed from the list with a message, the windows unchanged.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QStringList>
#include <QTemporaryDir>
#include <string>

#include "tests/desktop/driven_program.hpp"
#include "ui/keeping/recent_files.hpp"

namespace tivarno {
namespace {

// A settings folder of the test's own, read by the program each time it keeps the list.
class RecentFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(config_.isValid());
        ASSERT_TRUE(files_.isValid());
        previous_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", previous_); }

    QString file(const QString& name) const { return files_.filePath(name); }

    // The entries "File recenti" shows, by their object names, as a person finds them there.
    static std::string Entries() {
        QStringList names;
        if (const auto* recent = scenario::FindWindow("Form1")->findChild<QMenu*>("MnFileRecenti"))
            for (const QAction* entry : recent->actions()) names << entry->objectName();
        return names.join(' ').toStdString();
    }

    // The kept list, one path a line, for messages that show it.
    static std::string Kept() { return ReadRecentFiles().join('\n').toStdString(); }

    QTemporaryDir config_;
    QTemporaryDir files_;
    QByteArray previous_;
};

// Every window of a dump but the message window, which the refusal shows.
QJsonObject Windows(const QByteArray& dump) {
    QJsonObject all = QJsonDocument::fromJson(dump).object();
    all.remove("Message");
    all.remove("message");
    return all;
}

QByteArray Save(const QString& path) {
    return "save MnSalvaCsd \"" + path.toUtf8() + "\"\n";
}

TEST_F(RecentFiles, AFileThatNoLongerExistsIsRemovedWithAMessage) {
    DrivenProgram program;
    program.play(Save(file("gone.csd")) + "set TbP3 \"0.2\"\n" + Save(file("kept.csd")));
    ASSERT_EQ(Kept(), (QStringList{file("kept.csd"), file("gone.csd")}).join('\n').toStdString());
    ASSERT_TRUE(QFile::remove(file("gone.csd")));
    program.play("set TbP3 \"0.3\"\nexpect Form1 \"TIVARNO 2.4 – *kept.csd\"\n");
    const QByteArray before = program.dump();

    program.play("click MnRecente2\n");
    ASSERT_NE(program.control("Message"), nullptr);
    EXPECT_TRUE(program.control("Message")->isVisible());
    program.play(
        "expect-message \"non esiste più: è tolto dai file recenti.\"\n"
        "expect-message \"gone.csd\"\n"
        "close Message\n"
        "expect TbP3 \"0.3\"\n"
        "expect Form1 \"TIVARNO 2.4 – *kept.csd\"\n");
    EXPECT_EQ(Kept(), file("kept.csd").toStdString());
    EXPECT_EQ(Entries(), "MnRecente1");
    // Nothing else changed: the windows are as they were before the click.
    EXPECT_EQ(Windows(program.dump()), Windows(before));
}

TEST_F(RecentFiles, KeepsTheLastEightMostRecentFirst) {
    DrivenProgram program;
    QStringList saved;
    for (int i = 1; i <= 9; ++i) {
        saved.prepend(file(QString("passaggio%1.csd").arg(i)));
        program.play(Save(saved.front()));
    }
    // Saving again to a file in the list moves it first, once.
    saved.move(saved.indexOf(file("passaggio5.csd")), 0);
    program.play(Save(file("passaggio5.csd")));
    EXPECT_EQ(Kept(), saved.mid(0, kRecentFileCount).join('\n').toStdString());
    EXPECT_EQ(Entries(),
              "MnRecente1 MnRecente2 MnRecente3 MnRecente4 MnRecente5 MnRecente6 MnRecente7 "
              "MnRecente8");
    EXPECT_EQ(RecentFilesPath(), config_.path() + "/tivarno/recent-files");
}

}  // namespace
}  // namespace tivarno
