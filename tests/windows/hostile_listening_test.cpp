// SPDX-License-Identifier: GPL-3.0-or-later
// "Ascolta" on hostile texts in each of the three boxes, through the real windows: the program
// stays alive, the windows' texts stay as they were, the caption names the cause, and nothing is
// run or written.
#include <gtest/gtest.h>

#include <QLabel>
#include <QString>
#include <string>

#include "tests/support/case_table.hpp"
#include "tests/support/hostile_texts.hpp"
#include "tests/windows/fixture.hpp"
#include "ui/widgets/output_box.hpp"

namespace tivarno {
namespace {

using tivarno::testing::HostileFolder;
using tivarno::testing::HostileRow;
using tivarno::testing::PrintTo;
using tivarno::testing::RowName;

// The window each box is in, as a scenario names it.
struct Box {
    const char* box;
    const char* window;
    const char* name;
};

constexpr Box kBoxes[] = {
    {"passage", "Form1", "finestra principale"},
    {"table", "FTable", "f-Table Designer"},
    {"envelope", "Envelope", "Envelope designer"},
};

const Box& BoxOf(const HostileRow& row) {
    for (const Box& box : kBoxes) {
        if (row.box == box.box) return box;
    }
    return kBoxes[0];
}

QString OutputName(const Box& box) {
    return QString(box.window) + (std::string_view(box.box) == "table" ? ".TbOutTable" : ".TbOut");
}

std::vector<HostileRow> Rows() {
    std::vector<HostileRow> rows;
    // The statements hundreds of thousands of numbers long take seconds to lay out in a box; the
    // renderer's own table renders them.
    for (const HostileRow& row : tivarno::testing::HostileRows()) {
        if (!row.text.starts_with("@HUGE")) rows.push_back(row);
    }
    return rows;
}

class HostileListening : public ::testing::TestWithParam<HostileRow> {};

TEST_P(HostileListening, LeavesTheProgramAliveTheTextsUntouchedAndSaysWhy) {
    const HostileRow& row = GetParam();
    const Box& box = BoxOf(row);
    HostileFolder folder;
    soak::RunningProgram program;
    windows::Play("show FTable\nshow Envelope\n", program.facts());
    auto* output = qobject_cast<OutputBox*>(windows::Control(OutputName(box)));
    ASSERT_NE(output, nullptr);
    output->setText(QString::fromStdString(Expanded(row, folder)));
    QStringList before;
    for (const Box& each : kBoxes) {
        before << qobject_cast<OutputBox*>(windows::Control(OutputName(each)))->text();
    }

    const std::string click = "click " + std::string(box.window) + ".CmAscolta\n";
    windows::Play(click.c_str(), program.facts());

    auto* caption = qobject_cast<QLabel*>(windows::Control(QString(box.window) + ".LbAscolto"));
    ASSERT_NE(caption, nullptr);
    const std::string said = caption->text().toStdString();
    SCOPED_TRACE(said);
    for (std::size_t k = 0; k < std::size(kBoxes); ++k) {
        EXPECT_EQ(qobject_cast<OutputBox*>(windows::Control(OutputName(kBoxes[k])))->text(),
                  before[static_cast<qsizetype>(k)]);
    }
    EXPECT_TRUE(folder.written().empty());
    EXPECT_EQ(said.find("Suono di") == said.npos, row.kind != "illegal");
    const std::string window = "(" + std::string(box.name) + ")";
    if (row.kind == "command") {
        EXPECT_EQ(said, "Ascolto fermato " + window +
                            ": il testo chiede di eseguire un comando, e l'ascolto non lo permette "
                            "(chiamata clone rifiutata). Non si è eseguito né scritto nulla.");
    } else if (row.kind == "file") {
        EXPECT_EQ(said, "Ascolto fermato " + window +
                            ": il testo chiede di scrivere un file, e l'ascolto non lo permette "
                            "(chiamata openat rifiutata). Non si è eseguito né scritto nulla.");
    } else if (row.kind == "hang") {
        EXPECT_TRUE(said.starts_with("Ascolto fermato " + window + ": Csound non "));
    } else if (row.kind == "crash" || row.kind == "failed" || row.kind == "overflow") {
        EXPECT_TRUE(said.starts_with("Csound ")) << said;
        EXPECT_NE(said.find(window), said.npos);
    } else if (row.kind == "refused") {
        EXPECT_EQ(said,
                  "Csound rifiuta la tabella " + window + ": «ftable 1: illegal gen number».");
    }

    // The program goes on: the next press of the same window gets an outcome again.
    windows::Play(click.c_str(), program.facts());
}

INSTANTIATE_TEST_SUITE_P(Boxes, HostileListening, ::testing::ValuesIn(Rows()), RowName());

}  // namespace
}  // namespace tivarno
