// SPDX-License-Identifier: GPL-3.0-or-later
// A seeded run of random user actions over every window, checking the outputs after each one.
#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include "tools/scenario/scenario_file.hpp"

#include "ui/widgets/failure.hpp"

namespace tivarno::soak {

struct SoakOptions {
    std::uint32_t seed = 1;
    long actions = 100000;
    // Memory after the run may exceed memory after the first `baselineActions` by this share.
    long baselineActions = 1000;
    // The user leaves the program with "Esci" after this many actions and starts it again. What a
    // person types stays in the boxes' undo history for the life of the program, so memory is
    // compared between fresh programs, not within one.
    long sessionActions = 10000;
    double memoryTolerance = 0.05;
    // Under AddressSanitizer freed memory waits in its quarantine, so resident memory says
    // nothing of leaks there (LeakSanitizer looks at exit instead): the comparison is left out.
    bool compareMemory = true;
};

struct SoakReport {
    long actionsDone = 0;
    long programStarts = 0;
    double seconds = 0;
    std::size_t baselineBytes = 0;  // resident memory after the first baseline actions
    std::size_t finalBytes = 0;     // after the last action
    // Per output box ("Form1.TbOut"): how many new whole texts it received.
    std::map<QString, long> outputsSeen;
    // The first problem found (empty when none) and the actions that led to it, as scenario
    // lines, so the run can be replayed from the seed or read by a person.
    QString problem;
    QStringList recentActions;
};

// Watches the output boxes and the windows of the running program.
class OutputWatch {
  public:
    // Fails naming the first output box (Form1.TbOut, FTable.TbOutTable, Envelope.TbOut) that
    // holds neither nothing nor one whole output of its kind, or a window name held by two
    // top-level widgets. A text is checked once until it changes.
    Attempt<> check();
    // After a new program started: its boxes are new.
    void forget() { lastChecked_.clear(); }
    // Per output box, how many new whole texts it has received.
    const std::map<QString, long>& seen() const { return seen_; }

  private:
    std::map<QString, QString> lastChecked_;
    std::map<QString, long> seen_;
};

// Starts the program as main does and plays `actions` random actions, each one of: a click on
// any control of a created window (push and option buttons, segment and picture buttons, the
// pan presets), a text from a hostile list into any line box or list edit field, a chosen list
// entry, Enter or Escape in a window, showing a designer or closing a window with its close box.
// A program that ends ("Esci", also at the end of every session and of the run) is started
// again. After every action each output box must be
// empty or hold one whole output of its kind and no window may exist twice; at the end resident
// memory must stay within the tolerance of the baseline, and in a run of a session or more every
// output box must have received an output. Needs a QApplication.
SoakReport RunSoak(const SoakOptions& options);

// The soak's random actions one at a time, over the windows created at each draw, leaving out
// those that end the program and Enter where the focus is in an output box.
class ActionSource {
  public:
    explicit ActionSource(std::uint32_t seed);
    ~ActionSource();
    scenario::Step next();

  private:
    std::unique_ptr<class ActionDraw> draw_;
};

// The scenario line of a drawn action ("click Form1.CmAssegna"), for a report.
QString ScenarioLine(const scenario::Step& step);

// Resident memory of this process, from /proc/self/statm, after the toolkit's pixmap cache has
// been emptied and the allocator has given back the free memory it holds; 0 when it cannot be
// read.
std::size_t ResidentBytes();

}  // namespace tivarno::soak
