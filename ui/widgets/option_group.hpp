// SPDX-License-Identifier: GPL-3.0-or-later
// An indexed group of option buttons that may have no selection, and whose click reports its index.
#pragma once

#include <QObject>
#include <QRadioButton>
#include <optional>
#include <vector>

class QButtonGroup;

namespace tivarno {

// The buttons of a group share one object name (the group's) and carry their index in the
// dynamic property "index", which is how scenarios address "OpP3Oper 1".
class OptionGroup : public QObject {
    Q_OBJECT

  public:
    // `name` becomes the object name of the group and of every button added to it.
    OptionGroup(const QString& name, QObject* parent);

    // Appends `button` as the next index; the group does not take ownership.
    void add(QRadioButton* button);

    int size() const { return static_cast<int>(buttons_.size()); }
    QRadioButton* button(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }

    // The selected index, or none when no option is selected.
    std::optional<int> selected() const;

    // Selects `index` from code without raising a click.
    void select(int index);

  signals:
    // A person chose option `index`: a click, also on the selected option, or a screen reader's
    // "Toggle".
    void clicked(int index);

  private:
    QString name_;
    QButtonGroup* group_;
    std::vector<QRadioButton*> buttons_;
};

}  // namespace tivarno
