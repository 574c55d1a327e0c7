// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the program icon's pictures as runs of pixels, a C++ source for the
// widgets (ui/widgets/icon_runs.hpp): a window on X11 asks for every size of its icon while it is
// made, and decoding the PNG files then took five million instructions, more than the rest of
// the icon's cost.
//
//   tivarno-icon-runs OUTPUT.cpp SIZE=PICTURE.png...
//
// Each picture's pixels are those a window system is given for the file's picture: premultiplied
// as the toolkit keeps a pixmap, then straight again, as the X11 window icon is sent. The icon,
// holding them straight, is then sent as it is, with no conversion.
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr std::uint32_t kRepeated = 0x80000000u;

// A run is one word, its length with kRepeated set when one pixel stands for all of it, then its
// pixel or its pixels. Runs stop at the end of each row.
std::vector<std::uint32_t> Runs(const QImage& image) {
    std::vector<std::uint32_t> words;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        int x = 0;
        while (x < image.width()) {
            int same = 1;
            while (x + same < image.width() && row[x + same] == row[x]) ++same;
            if (same > 2) {
                words.push_back(kRepeated | static_cast<std::uint32_t>(same));
                words.push_back(row[x]);
                x += same;
                continue;
            }
            // Differing pixels up to the next stretch of three alike.
            int end = x + 1;
            while (end < image.width() && !(end + 2 < image.width() && row[end] == row[end + 1] &&
                                            row[end] == row[end + 2]))
                ++end;
            words.push_back(static_cast<std::uint32_t>(end - x));
            words.insert(words.end(), row + x, row + end);
            x = end;
        }
    }
    return words;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fputs("usage: tivarno-icon-runs OUTPUT.cpp SIZE=PICTURE.png...\n", stderr);
        return 2;
    }
    QString text =
        "// Written by tivarno-icon-runs from data/icons at build time: do not edit.\n"
        "#include \"ui/widgets/icon_runs.hpp\"\n\nnamespace tivarno {\nnamespace {\n\n";
    QString table = "}  // namespace\n\nconst std::array<IconRuns, kIconRunSizes> kIconRuns{{\n";
    for (int k = 2; k < argc; ++k) {
        const QString argument = QString::fromLocal8Bit(argv[k]);
        const qsizetype equals = argument.indexOf('=');
        const QString size = argument.left(equals);
        QImageReader reader(argument.mid(equals + 1), "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read()
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                 .convertToFormat(QImage::Format_ARGB32);
        if (image.isNull() || QString::number(image.width()) != size ||
            image.height() != image.width()) {
            std::fprintf(stderr, "tivarno-icon-runs: %s is no %s-pixel square picture: %s\n",
                         argv[k], qPrintable(size), qPrintable(reader.errorString()));
            return 1;
        }
        text += "constexpr std::uint32_t kRuns" + size + "[] = {";
        int column = 0;
        for (const std::uint32_t word : Runs(image)) {
            text += (column++ % 6 == 0 ? "\n    " : " ") +
                    QStringLiteral("0x%1,").arg(word, 8, 16, QChar('0'));
        }
        text += "\n};\n\n";
        table += "    {" + size + ", kRuns" + size + "},\n";
    }
    text += table + "}};\n\n}  // namespace tivarno\n";
    QSaveFile output(QString::fromLocal8Bit(argv[1]));
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        output.write(text.toUtf8()) < 0 || !output.commit()) {
        std::fprintf(stderr, "tivarno-icon-runs: %s not written: %s\n", argv[1],
                     qPrintable(output.errorString()));
        return 1;
    }
    return 0;
}
