// Draws the program's SVG images when the program is built, into a C++ source that holds
// their pixels: an icon read from a file at start-up has the program look for image or icon
// plugins and decode or draw each image, more than a tenth of its start-up.
// Usage: render_icons <output.cpp> <image.svg>=<key>=<size>[,<size>...] ...
// The source defines brelok::renderedImage(key, size).
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>
#include <cstdio>

namespace {
QString literal(QString text)
{
    // Backslashes are doubled before quotes are escaped, since the other order would double the
    // backslash added for each quote. For example, a"b becomes u"a\"b", a char16_t literal.
    text.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return QStringLiteral("u\"") + text + u'"';
}
} // namespace

int main(int argc, char* argv[])
{
    // At least an output path and one image are needed. Usage errors exit with 2, and read or
    // write failures with 1.
    if (argc < 3) {
        std::fprintf(stderr, "usage: render_icons <output.cpp> <image.svg>=<key>=<sizes> ...\n");
        return 2;
    }
    // Set before the QGuiApplication exists, so drawing needs no display when the build runs
    // without one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();

    // Arrays and table entries are gathered separately, because every array must be defined before
    // the table that points at it.
    QString arrays;
    QString table;
    QTextStream pixels(&arrays);
    QTextStream images(&table);
    // Numbers the arrays across all images and sizes, giving each a distinct name: kPixels0,
    // kPixels1 and so on.
    int count = 0;
    for (qsizetype i = 2; i < args.size(); ++i) {
        // Exactly three parts are required, so a path or key that holds '=' is refused.
        const QStringList parts = args.at(i).split(u'=');
        if (parts.size() != 3) {
            std::fprintf(stderr, "render_icons: expected <image.svg>=<key>=<sizes>: %s\n",
                         qPrintable(args.at(i)));
            return 2;
        }
        QSvgRenderer renderer(parts.at(0));
        if (!renderer.isValid()) {
            std::fprintf(stderr, "render_icons: cannot read %s\n", qPrintable(parts.at(0)));
            return 1;
        }
        // Each size draws the whole SVG, scaled to a square image on a transparent ground.
        for (const QString& sizeText : parts.at(2).split(u',')) {
            const int size = sizeText.toInt();
            QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            renderer.render(&painter);
            painter.end();
            pixels << "const quint32 kPixels" << count << "[] = {";
            for (int y = 0; y < size; ++y) {
                // Premultiplied ARGB32 pixels are read as 32-bit words in the build machine's byte
                // order, and the generated QImage uses the same format on them.
                const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
                // Each pixel is eight hex digits, eight pixels per line, so a 16-pixel image gives
                // 256 words on 32 lines.
                for (int x = 0; x < size; ++x)
                    pixels << ((x % 8) ? " " : "\n    ") << "0x"
                           << QString::number(line[x], 16).rightJustified(8, u'0') << ',';
            }
            pixels << "\n};\n";
            // One table entry per drawn size: the key literal, the size, and the array just
            // written.
            images << "    {" << literal(parts.at(1)) << ", " << size << ", kPixels" << count
                   << "},\n";
            ++count;
        }
    }

    QFile out(args.at(1));
    // Truncate replaces any earlier output whole.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "render_icons: cannot write %s\n", qPrintable(args.at(1)));
        return 1;
    }
    QTextStream source(&out);
    // The generated renderedImage() searches the table linearly and, on an exact key and size
    // match, wraps the static array in a QImage without copying it.
    source
        << "// Drawn from the SVG images when the program was built: see render_icons.cpp.\n"
           "#include <QImage>\n#include <QStringView>\n\nnamespace brelok {\nnamespace {\n"
        << arrays
        << "struct Image\n{\n    const char16_t* key;\n    int size;\n"
           "    const quint32* pixels;\n};\nconst Image kImages[] = {\n"
        << table
        << "};\n} // namespace\n\n"
           "QImage renderedImage(QStringView key, int size)\n{\n"
           "    for (const Image& image : kImages)\n"
           "        if (image.size == size && key == QStringView(image.key))\n"
           "            return QImage(reinterpret_cast<const uchar*>(image.pixels), size, size,\n"
           "                          QImage::Format_ARGB32_Premultiplied);\n"
           "    return {};\n}\n\n} // namespace brelok\n";
    // A write failure recorded by the stream gives exit code 1.
    return source.status() == QTextStream::Ok ? 0 : 1;
}
