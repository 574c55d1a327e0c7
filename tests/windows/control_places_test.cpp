// SPDX-License-Identifier: GPL-3.0-or-later
// The two designers and the three warnings stand where their tables of twips place them, to the
// pixel at 15 twips a pixel, and the tables keep the designers' regular grids.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "core/series.hpp"
#include "envelope/envelope_pattern.hpp"
#include "tests/support/case_table.hpp"
#include "ui/envelope/envelope_window.hpp"
#include "ui/ftable/alert_windows.hpp"
#include "ui/ftable/ftable_window.hpp"
#include "ui/pictures/preview_picture.hpp"
#include "ui/widgets/message_window.hpp"

namespace tivarno {
namespace {

using tivarno::testing::PrintTo;
using tivarno::testing::RowName;

// Pixels at 96 dots an inch, nearest.
int Pixels(int twips) {
    return static_cast<int>(std::lround(twips / 15.0));
}

// "left, top width×height" in pixels, as a failure prints it.
std::string Described(const QRect& rect) {
    return std::to_string(rect.x()) + ", " + std::to_string(rect.y()) + " " +
           std::to_string(rect.width()) + "×" + std::to_string(rect.height());
}

std::string PixelPlace(const TwipsPlace& row) {
    return Described(
        QRect(Pixels(row.left), Pixels(row.top), Pixels(row.width), Pixels(row.height)));
}

// One window built as the program builds it, with the table it was built from (its first row the
// window itself). A designer widens by its preview picture, which begins where the table's width
// ends.
struct BuiltWindow {
    std::unique_ptr<MessageWindow> messages = std::make_unique<MessageWindow>();
    std::unique_ptr<QWidget> window;
    const PlacedControls* placed = nullptr;
    std::span<const TwipsPlace> places;
    bool widenedByPicture = false;
};

struct WindowCase {
    const char* name;
    std::function<void(BuiltWindow&)> build;
};

template <typename Window, typename... Args>
void Build(BuiltWindow& built, std::span<const TwipsPlace> places, bool widened, Args&&... args) {
    auto window = std::make_unique<Window>(std::forward<Args>(args)...);
    built.placed = &window->placedControls();
    built.places = places;
    built.widenedByPicture = widened;
    built.window = std::move(window);
}

void BuildAlert(BuiltWindow& built, TableWarning warning) {
    Build<AlertWindow>(built, kAlertPlaces[static_cast<std::size_t>(warning)], false, warning,
                       nullptr);
}

class ControlPlaces : public ::testing::TestWithParam<WindowCase> {};

TEST_P(ControlPlaces, AreTheTablesToThePixel) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInch(), 96.0)
        << "the windows are measured at 15 twips a pixel";
    BuiltWindow built;
    GetParam().build(built);
    QWidget& window = *built.window;

    const TwipsPlace& windowRow = built.places.front();
    EXPECT_EQ(window.objectName().toStdString(), std::string(windowRow.name));
    EXPECT_EQ(window.pos(), QPoint(Pixels(windowRow.left), Pixels(windowRow.top)));
    EXPECT_EQ(window.height(), Pixels(windowRow.height));
    if (built.widenedByPicture) {
        auto* picture = window.findChild<PreviewPicture*>();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->x(), Pixels(windowRow.width));
    } else {
        EXPECT_EQ(window.width(), Pixels(windowRow.width));
    }

    for (const TwipsPlace& row : built.places.subspan(1)) {
        const std::string name(row.name);
        const QList<QWidget*> controls = built.placed->controls(row.name);
        EXPECT_FALSE(controls.isEmpty()) << name << " was never placed";
        for (const QWidget* control : controls) {
            if (IsObjectName(row.name)) {
                EXPECT_EQ(control->objectName().toStdString(), name);
            }
            if (row.width == 0 && row.height == 0) {
                EXPECT_EQ(control->pos(), QPoint(Pixels(row.left), Pixels(row.top))) << name;
            } else {
                EXPECT_EQ(Described(control->geometry()), PixelPlace(row)) << name;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ControlPlaces,
    ::testing::Values(
        WindowCase{"FTable",
                   [](BuiltWindow& b) {
                       Build<FTableWindow>(b, kFTablePlaces, true, *b.messages, *new QWidget);
                   }},
        WindowCase{"Envelope",
                   [](BuiltWindow& b) {
                       Build<EnvelopeWindow>(b, kEnvelopePlaces, true, *b.messages, *new QWidget);
                   }},
        WindowCase{"Alert", [](BuiltWindow& b) { BuildAlert(b, TableWarning::PastEightSegments); }},
        WindowCase{"Alert3", [](BuiltWindow& b) { BuildAlert(b, TableWarning::PastPlannedCount); }},
        WindowCase{"AlertFTable",
                   [](BuiltWindow& b) { BuildAlert(b, TableWarning::FirstNotFromOrigin); }}),
    RowName{});

const TwipsPlace* Row(std::span<const TwipsPlace> places, const std::string& name) {
    for (const TwipsPlace& place : places) {
        if (place.name == name) return &place;
    }
    return nullptr;
}

void ExpectRowAt(std::span<const TwipsPlace> places, const std::string& name, int left, int top) {
    const TwipsPlace* row = Row(places, name);
    ASSERT_NE(row, nullptr) << name;
    EXPECT_EQ(row->left, left) << name;
    EXPECT_EQ(row->top, top) << name;
}

// Picture, caption and button of shape c stand at x = 120 + 600·c.
TEST(FTablePlaces, KeepTheShapeColumns600TwipsApart) {
    constexpr std::array<const char*, kSeriesFormCount> buttons{"CmA", "CmrA", "CmiA", "CmirA",
                                                                "CmB", "CmrB", "CmiB", "CmirB"};
    for (int c = 0; c < kSeriesFormCount; ++c) {
        const int x = 120 + 600 * c;
        ExpectRowAt(kFTablePlaces, "Picture" + std::to_string(c + 1), x, 240);
        ExpectRowAt(kFTablePlaces, "Label" + std::to_string(c + 2), x, 600);
        ExpectRowAt(kFTablePlaces, buttons[static_cast<std::size_t>(c)], x, 960);
    }
}

// One level: column c at 240 + 840·c. Two levels: row r (the first two letters) and column c
// (the last two), the option at 360 + 1320·c, 960 + 1080·r under its picture at 120 + 1320·c,
// 240 + 1080·r.
TEST(EnvelopePlaces, KeepThePatternGrids) {
    for (int c = 0; c < static_cast<int>(kOneLevelPatterns.size()); ++c) {
        const std::string name(kOneLevelPatterns[static_cast<std::size_t>(c)].name);
        ExpectRowAt(kEnvelopePlaces, "Op" + name, 240 + 840 * c, 840);
        ExpectRowAt(kEnvelopePlaces, "picture " + name, 240 + 840 * c, 360);
    }
    for (int i = 0; i < static_cast<int>(kTwoLevelPatterns.size()); ++i) {
        const std::string name(kTwoLevelPatterns[static_cast<std::size_t>(i)].name);
        const int r = i / 4;
        const int c = i % 4;
        EXPECT_EQ(name.substr(0, 2), kOneLevelPatterns[static_cast<std::size_t>(r)].name);
        EXPECT_EQ(name.substr(2), kOneLevelPatterns[static_cast<std::size_t>(c)].name);
        ExpectRowAt(kEnvelopePlaces, "Op" + name, 360 + 1320 * c, 960 + 1080 * r);
        ExpectRowAt(kEnvelopePlaces, "picture " + name, 120 + 1320 * c, 240 + 1080 * r);
    }
}

}  // namespace
}  // namespace tivarno
