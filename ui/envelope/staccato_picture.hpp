// SPDX-License-Identifier: GPL-3.0-or-later
// The small pictures of the staccato section: attack curves, decay curves and pause shares.
#pragma once

#include <QWidget>

namespace tivarno {

enum class StaccatoPlace { Attack, Decay, Pause };

// Picture `index` of one place, drawn from the staccato list rows: for the attack and the decay
// (0) both curves under their title, (1) and (2) the curve of the first and second entry; for the
// pause the share of entry `index` over a flat line. Sizes itself to its image.
class StaccatoPicture : public QWidget {
    Q_OBJECT

  public:
    StaccatoPicture(StaccatoPlace place, int index, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    StaccatoPlace place_;
    int index_;
};

}  // namespace tivarno
