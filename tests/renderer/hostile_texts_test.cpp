// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile texts in each of the three boxes, rendered by the real renderer under its sandbox: each
// ends with an outcome whose caption names the cause, and nothing is run or written.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "audition/listening.hpp"
#include "renderer/render_supervisor.hpp"
#include "tests/support/case_table.hpp"
#include "tests/support/fixture.hpp"

namespace tivarno {
namespace {

namespace fs = std::filesystem;
using ::tivarno::testing::PrintTo;

struct HostileRow {
    std::string name;
    std::string box;
    std::string kind;
    std::string text;
};

std::string Replaced(std::string text, std::string_view what, const std::string& with) {
    for (std::size_t at = text.find(what); at != text.npos;
         at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
    return text;
}

std::vector<HostileRow> Rows() {
    std::vector<HostileRow> rows;
    for (const auto& [name, text] : ::tivarno::testing::NamedLines("hostile_texts.txt")) {
        HostileRow row;
        const std::size_t box = name.find(' ');
        const std::size_t kind = name.find(' ', box + 1);
        row.box = name.substr(0, box);
        row.kind = name.substr(box + 1, kind - box - 1);
        row.name = Replaced(name, " ", "_");
        row.text = Replaced(text, "\\n", "\r\n");
        rows.push_back(row);
    }
    return rows;
}

class Sandbox {
  public:
    Sandbox() {
        std::string pattern = (fs::temp_directory_path() / "tivarno-hostile-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
        // A file that includes itself.
        std::ofstream(path_ / "self.sco")
            << "#include \"" << (path_ / "self.sco").string() << "\"\n";
    }
    ~Sandbox() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }
    // Everything the folder holds but the self-including file.
    std::vector<std::string> written() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path_)) {
            if (entry.path().filename() != "self.sco") names.push_back(entry.path().string());
        }
        return names;
    }

  private:
    fs::path path_;
};

std::string Expanded(const HostileRow& row, const Sandbox& sandbox) {
    if (row.text == "@HUGE_F@") {
        std::string f = "f 1 0 524288 -2";
        for (int k = 0; k < 500000; ++k) f += " 0.5";
        return f;
    }
    if (row.text == "@HUGE_LINSEG@") {
        std::string line = "kamp1  linseg  0";
        for (int k = 0; k < 100000; ++k) line += ", 0.00001, 1000";
        return line;
    }
    return Replaced(Replaced(row.text, "@OUT@", sandbox.path().string()), "@SELF@",
                    (sandbox.path() / "self.sco").string());
}

ListeningTexts Texts(const HostileRow& row, const std::string& text) {
    ListeningTexts texts;
    if (row.box == "passage") texts.passage = text;
    if (row.box == "table") {
        texts.table = text;
        texts.window = ListeningWindow::Table;
    }
    if (row.box == "envelope") {
        texts.envelope = text;
        texts.window = ListeningWindow::Envelope;
    }
    return texts;
}

class HostileTexts : public ::testing::TestWithParam<HostileRow> {};

TEST_P(HostileTexts, EndWithACaptionNamingTheCauseAndRunOrWriteNothing) {
    const HostileRow& row = GetParam();
    Sandbox sandbox;
    const ListeningPlan plan = PlanListening(Texts(row, Expanded(row, sandbox)));
    ASSERT_TRUE(plan.refusal.empty()) << plan.refusal;
    SupervisionLimits limits;
    // Hangs are found sooner than in the program, so that the table runs in seconds.
    limits.compileSilence = std::chrono::milliseconds(3000);
    limits.performanceSilence = std::chrono::milliseconds(2000);
    const auto start = std::chrono::steady_clock::now();
    const RenderAccount account = RenderToEnd(TIVARNO_RENDERER_BUILT, plan.csd, nullptr, limits);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    const std::string caption = ListeningCaption(plan, account, {});
    SCOPED_TRACE(caption);
    EXPECT_TRUE(sandbox.written().empty());
    // A table read with a warning still plays, and says so; nothing else sounds normal.
    EXPECT_EQ(caption.find("Suono di") == caption.npos, row.kind != "illegal");
    if (row.kind == "command") {
        EXPECT_EQ(caption,
                  "Ascolto fermato (Envelope designer): il testo chiede di eseguire un comando, "
                  "e l'ascolto non lo permette (chiamata clone rifiutata). Non si è eseguito né "
                  "scritto nulla.");
    } else if (row.kind == "file") {
        EXPECT_EQ(caption,
                  "Ascolto fermato (Envelope designer): il testo chiede di scrivere un file, e "
                  "l'ascolto non lo permette (chiamata openat rifiutata). Non si è eseguito né "
                  "scritto nulla.");
    } else if (row.kind == "hang") {
        EXPECT_TRUE(caption.starts_with("Ascolto fermato (")) << account.messages;
    } else if (row.kind == "refused") {
        EXPECT_EQ(caption,
                  "Csound rifiuta la tabella (f-Table Designer): «ftable 1: illegal gen number».");
    } else if (row.kind == "crash") {
        EXPECT_TRUE(caption.starts_with("Csound")) << account.messages;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, HostileTexts, ::testing::ValuesIn(Rows()),
                         ::tivarno::testing::RowName());

}  // namespace
}  // namespace tivarno
