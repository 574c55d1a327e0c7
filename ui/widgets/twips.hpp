// SPDX-License-Identifier: GPL-3.0-or-later
// Places and sizes given in twips (1/1440 inch), turned into device-independent pixels.
#pragma once

#include <QList>
#include <QRect>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

class QWidget;

namespace tivarno {

// Pixels for `twips` at the screen's logical DPI (96 gives 15 twips a pixel).
int Twips(int twips);

// Places `widget` at x, y with size w × h, all in twips (relative to its parent, as in a frame).
void PlaceTwips(QWidget* widget, int x, int y, int w, int h);

// One row of a window's table of places: a control's place and size in twips, left and top first,
// relative to the frame that holds it. `name` is the control's object name; a control that has
// none is keyed by a phrase with a space in it ("frame Livelli"), which never becomes its name.
// A width and height of 0 leave the size to the control (a picture that sizes itself to its
// image): the row gives only its place.
struct TwipsPlace {
    std::string_view name;
    int left;
    int top;
    int width;
    int height;
};

// Whether row `name` is the control's object name rather than a key.
constexpr bool IsObjectName(std::string_view name) {
    return name.find(' ') == std::string_view::npos;
}

// The row of `places` named `name`; a name the table lacks does not compile.
consteval const TwipsPlace& PlaceOf(std::span<const TwipsPlace> places, std::string_view name) {
    for (const TwipsPlace& place : places) {
        if (place.name == name) return place;
    }
    throw "no such row";  // a compile-time error: this function never runs
}

// Places the controls of one window from its table and remembers which controls each row placed,
// so that the built window can be read back against its table.
class PlacedControls {
  public:
    explicit PlacedControls(std::span<const TwipsPlace> places) : places_(places) {}

    // Places `widget` by row `name` and names it when the row's name is an object name. A name the
    // table lacks places nothing, which the row left unplaced shows.
    template <typename W>
    W* place(W* widget, std::string_view name) {
        placeWidget(widget, name);
        return widget;
    }

    // The controls row `name` placed, in the order they were placed.
    QList<QWidget*> controls(std::string_view name) const;

  private:
    void placeWidget(QWidget* widget, std::string_view name);

    std::span<const TwipsPlace> places_;
    std::vector<std::pair<std::string_view, QWidget*>> placed_;
};

}  // namespace tivarno
