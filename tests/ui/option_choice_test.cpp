// SPDX-License-Identifier: GPL-3.0-or-later
// Every way a person chooses an option runs its handler exactly once: a click by the mouse, also
// on the selected option, Space, an arrow key, a screen reader's "Toggle"; selecting from code
// while the options are quiet runs nothing. For an indexed group and for options grouped by their
// frame alone.
#include <gtest/gtest.h>

#include <QDialog>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/case_table.hpp"
#include "tests/support/screen_reader.hpp"
#include "ui/widgets/option_choice.hpp"
#include "ui/widgets/option_group.hpp"

namespace tivarno {
namespace {

using tivarno::testing::PrintTo;
using tivarno::testing::ToggleAsScreenReader;

constexpr int kOptions = 3;

// Three options in a window, option 0 selected, each choice recorded by its index.
class Options {
  public:
    explicit Options(bool indexedGroup) : window_(nullptr, Qt::Window) {
        window_.resize(300, 60);
        if (indexedGroup) group_ = new OptionGroup("OpG", &window_);
        for (int i = 0; i < kOptions; ++i) {
            auto* option = new QRadioButton(QStringLiteral("o%1").arg(i), &window_);
            option->setGeometry(10 + 90 * i, 20, 80, 20);
            options_.push_back(option);
            if (group_) {
                group_->add(option);
            } else {
                OnOptionChosen(*option, window_, [this, i] { chosen_.push_back(i); });
            }
        }
        if (group_) {
            QObject::connect(group_, &OptionGroup::clicked,
                             [this](int index) { chosen_.push_back(index); });
            group_->select(0);
        } else {
            const QuietOptions quiet(window_);
            options_[0]->setChecked(true);
        }
        window_.show();
    }

    QDialog& window() { return window_; }
    QRadioButton* option(int index) const { return options_.at(static_cast<std::size_t>(index)); }
    bool indexed() const { return group_ != nullptr; }
    OptionGroup* group() const { return group_; }
    const std::vector<int>& chosen() const { return chosen_; }

    int selected() const {
        for (int i = 0; i < kOptions; ++i)
            if (option(i)->isChecked()) return i;
        return -1;
    }

  private:
    QDialog window_;
    OptionGroup* group_ = nullptr;
    std::vector<QRadioButton*> options_;
    std::vector<int> chosen_;
};

struct WayCase {
    std::string name;
    std::function<void(Options&)> choose;
    std::vector<int> chosen;  // the handler's runs, by option
    int selected;             // the option selected afterwards
};

class WaysOfChoosing : public ::testing::TestWithParam<std::tuple<WayCase, bool>> {};

TEST_P(WaysOfChoosing, RunTheHandlerOncePerChoice) {
    const auto& [way, indexedGroup] = GetParam();
    Options options(indexedGroup);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&options.window()));

    way.choose(options);

    EXPECT_EQ(options.chosen(), way.chosen);
    EXPECT_EQ(options.selected(), way.selected);
}

void Click(Options& options, int index) {
    QRadioButton* option = options.option(index);
    QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier, QPoint(8, option->height() / 2));
}

void Key(Options& options, int focused, Qt::Key key) {
    options.option(focused)->setFocus();
    QTest::keyClick(options.option(focused), key);
}

void FromCode(Options& options, int index) {
    if (options.indexed()) {
        options.group()->select(index);
    } else {
        const QuietOptions quiet(options.window());
        options.option(index)->setChecked(true);
    }
}

void Toggle(Options& options, int index) {
    ToggleAsScreenReader(options.option(index));
}

std::vector<WayCase> Ways() {
    using O = Options&;
    return {
        {"mouse_on_another_option", [](O o) { Click(o, 2); }, {2}, 2},
        {"mouse_on_the_selected_option", [](O o) { Click(o, 0); }, {0}, 0},
        {"mouse_twice", [](O o) { Click(o, 1), Click(o, 1); }, {1, 1}, 1},
        {"space_on_another_option", [](O o) { Key(o, 1, Qt::Key_Space); }, {1}, 1},
        {"space_on_the_selected_option", [](O o) { Key(o, 0, Qt::Key_Space); }, {0}, 0},
        {"arrow_to_the_next_option", [](O o) { Key(o, 0, Qt::Key_Right); }, {1}, 1},
        {"toggle_another_option", [](O o) { Toggle(o, 2); }, {2}, 2},
        // Qt leaves the selected option of a group selected: nothing is chosen.
        {"toggle_the_selected_option", [](O o) { Toggle(o, 0); }, {}, 0},
        {"toggle_then_mouse_on_it", [](O o) { Toggle(o, 1), Click(o, 1); }, {1, 1}, 1},
        {"from_code", [](O o) { FromCode(o, 2); }, {}, 2},
    };
}

INSTANTIATE_TEST_SUITE_P(Options, WaysOfChoosing,
                         ::testing::Combine(::testing::ValuesIn(Ways()), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<WayCase, bool>>& info) {
                             return std::get<0>(info.param).name +
                                    (std::get<1>(info.param) ? "_indexed_group" : "_frame_group");
                         });

}  // namespace
}  // namespace tivarno
