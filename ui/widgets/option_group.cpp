// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/option_group.hpp"

#include <QButtonGroup>

#include "ui/widgets/option_choice.hpp"

namespace tivarno {

OptionGroup::OptionGroup(const QString& name, QObject* parent)
    : QObject(parent), name_(name), group_(new QButtonGroup(this)) {
    setObjectName(name);
    group_->setExclusive(true);
}

void OptionGroup::add(QRadioButton* button) {
    // Taken before the push_back, so the first button gets 0 and its id in `group_` equals its
    // place in `buttons_`.
    const int index = size();
    button->setObjectName(name_);
    button->setProperty("index", index);
    buttons_.push_back(button);
    group_->addButton(button, index);
    OnOptionChosen(*button, *this, [this, index] { emit clicked(index); });
}

std::optional<int> OptionGroup::selected() const {
    const int id = group_->checkedId();
    // checkedId() is -1 when nothing is checked; the ids given in `add` start at 0.
    if (id < 0) return std::nullopt;
    return id;
}

void OptionGroup::select(int index) {
    const QuietOptions quiet(buttons_);
    // An index outside the group, negative included, makes at() throw std::out_of_range.
    button(index)->setChecked(true);
}

}  // namespace tivarno
